// The more-games and about screens: the list built from the catalogue's main-page entries, the
// empty-list notice, closing by button and back key, the copy toasts; and headless pictures of
// both screens in every language (zemlo-shots/<screen>_<lang>.png under the temporary folder).
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "outside/InterpolateNewComponent.h"
#include "outside/InterpolateNewMgr.h"
#include "screens/MoreGameItem.h"
#include "screens/Zemlo_AboutUsWindow.h"
#include "screens/Zemlo_MoreWindow.h"
#include "services/LanguageManager.h"
#include "tests/support/EngineFixture.h"
#include "ui/message/MessageBoxManager.h"
#include "ui/message/MessageTip.h"
#include "ui/window/UIManager.h"

namespace {

using Kel::Extends::InterpolateNew;

// Builds one catalogue entry. The numbers in pos are pages: an entry goes on the more-games list
// when they include 2, whatever else they hold.
InterpolateNew App(int id, const char* cn, const char* en, std::vector<int> pos, int state = 0, int ad = 0) {
  InterpolateNew e;
  e.id = id;
  e.cn = cn;
  e.en = en;
  e.pos.listInt = std::move(pos);
  e.state = state;
  e.adIcon = ad;
  return e;
}

class MoreAboutTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetRoot(test::SourceResources());
    eng::Input::SetScreenSize(720, 1280);
    eng::GameObject::Create("uicamera")->AddComponent<eng::Camera>();
    UIManager::inst().Init();
    LanguageManager::inst().Init();
  }
  // Walks the scroll view's items in order, so the result also proves the display order. Items of
  // another type or inactive in the hierarchy are skipped, so a hidden window gives an empty list.
  // An item without its component yields a placeholder title, which fails the comparison readably
  // instead of dereferencing null.
  std::vector<std::string> ShownTitles(Zemlo_MoreWindow* w) {
    std::vector<std::string> titles;
    for (auto& item : w->sv->items) {
      auto* more = dynamic_cast<MoreGameItem*>(item.get());
      if (more == nullptr || !more->gameObject()->activeInHierarchy()) continue;
      titles.push_back(more->interCom ? more->interCom->title->text : "<no component>");
    }
    return titles;
  }
  // Matches the whole text exactly and counts each tip separately, so two toasts with the same
  // words give 2.
  int ActiveToasts(const std::string& text) {
    int n = 0;
    for (MessageTip* tip : UIManager::inst().root->GetComponentsInChildren<MessageTip>(false))
      if (tip->txt && tip->txt->text == text) ++n;
    return n;
  }
};

TEST_F(MoreAboutTest, EmptyCatalogueShowsTheNotice) {
  Zemlo_MoreWindow* w = Zemlo_MoreWindow::inst();
  ASSERT_NE(w, nullptr) << ::testing::PrintToString(log_->Errors());
  w->Show();
  RunFrames(2);
  // Asserted because the next line dereferences it.
  ASSERT_TRUE(w->noApps);
  EXPECT_TRUE(w->noApps->activeSelf());
  EXPECT_TRUE(ShownTitles(w).empty());
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

TEST_F(MoreAboutTest, ListsOnlyMainPageEntriesInCatalogueOrderAndRebuildsOnShow) {
  // Fixes the language so that titles come from the en field, which the expected list below uses.
  LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
  Zemlo_MoreWindow* w = Zemlo_MoreWindow::inst();
  w->Show();
  RunFrames(2);
  w->Hide();
  // The catalogue arrives after the first visit.
  InterpolateNewMgr::inst().appList = {App(1, "甲", "Alpha", {2}), App(2, "乙", "Beta", {1}), App(3, "丙", "Gamma", {1, 2})};
  w->Show();
  RunFrames(2);
  EXPECT_FALSE(w->noApps->activeSelf());
  // Beta has only page 1 and is left out; Gamma has {1, 2} and stays, after Alpha as in the
  // catalogue.
  EXPECT_EQ(ShownTitles(w), (std::vector<std::string>{"Alpha", "Gamma"}));
}

TEST_F(MoreAboutTest, CloseButtonAndBackKeyHideTheScreens) {
  Zemlo_MoreWindow* more = Zemlo_MoreWindow::inst();
  Zemlo_AboutUsWindow* about = Zemlo_AboutUsWindow::inst();
  ASSERT_NE(about, nullptr);
  // The casts give both screens one element type, so the same loop can drive them. Each screen is
  // closed twice, so the second round also proves that it opens again after a close.
  for (Window* w : {static_cast<Window*>(more), static_cast<Window*>(about)}) {
    for (bool byButton : {true, false}) {
      w->Show();
      RunFrames(2);
      ASSERT_TRUE(w->isShowing);
      if (byButton) {
        KelButton* close = w == more ? more->btn_close.get() : about->btn_close.get();
        ASSERT_NE(close, nullptr);
        close->onClick.Invoke();
      } else {
        w->DoPauseKey();
      }
      // Time for the close to finish before both the flag and the object's active state are
      // checked.
      RunSeconds(1.5);
      EXPECT_FALSE(w->isShowing) << (byButton ? "button" : "back key");
      EXPECT_FALSE(w->gameObject()->activeSelf());
    }
  }
}

TEST_F(MoreAboutTest, EachCopyShowsItsOwnToastForOneSecond) {
  LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
  Zemlo_AboutUsWindow* about = Zemlo_AboutUsWindow::inst();
  about->Show();
  RunFrames(2);
  about->btn_copy->onClick.Invoke();
  about->btn_pic->onClick.Invoke();
  RunFrames(2);
  // Two, not one: the second copy must neither replace nor reuse the first toast, though the words
  // are equal.
  EXPECT_EQ(ActiveToasts("Copied"), 2);
  RunSeconds(1.3);
  EXPECT_EQ(ActiveToasts("Copied"), 0);
}

// name ends up both in the picture's file name and in the test's name.
struct ShotCase {
  LanguageManager::LanguageType lang;
  const char* name;
};

class MoreAboutShotTest : public MoreAboutTest, public ::testing::WithParamInterface<ShotCase> {
 protected:
  // Draws the UI as it stands and advances no frames, so the caller must run time first. The
  // language suffix keeps the runs from overwriting each other: "more" in English becomes
  // more_en.png. A failed save or read is recorded but does not stop the caller.
  eng::Texture Shoot(const std::string& file) {
    renderer_->BeginFrame(eng::Color{0, 0, 0, 1});
    eng::UIRenderer::Render(*renderer_);
    renderer_->EndFrame();
    const auto dir = std::filesystem::temp_directory_path() / "zemlo-shots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(eng::SaveScreenshot(*renderer_, dir / (file + "_" + GetParam().name + ".png")));
    eng::Texture frame;
    EXPECT_TRUE(renderer_->ReadPixels(frame));
    return frame;
  }
  // Same size as the screen set in SetUp. Created with the fixture, before SetUp runs; the test
  // body checks it for null.
  std::unique_ptr<eng::SdlRenderer> renderer_ = eng::SdlRenderer::Offscreen(720, 1280);
};

TEST_P(MoreAboutShotTest, MoreGamesAndAbout) {
  ASSERT_NE(renderer_, nullptr);
  LanguageManager::inst().languageType(GetParam().lang);
  Zemlo_MoreWindow* more = Zemlo_MoreWindow::inst();
  more->Show();
  RunSeconds(0.5);
  eng::Texture empty = Shoot("more_empty");
  // The frame is cleared to black, so an undrawn card reads 0 here; passing takes a red of at
  // least 230 of 255.
  EXPECT_GT(empty.GetPixel(360, 600).r, 0.9f);  // the notice card

  more->Hide();
  InterpolateNewMgr::inst().appList = {App(1, "停车大师", "Parking Master", {2}, 1),
                                       App(2, "方块消消乐", "Block Blast", {2}, 2, 1),
                                       App(3, "数字谜题", "Number Puzzle", {2})};
  more->Show();
  RunSeconds(0.5);
  eng::Texture list = Shoot("more");
  EXPECT_GT(list.GetPixel(360, 300).r, 0.9f);  // the first card's light body

  more->Hide();
  Zemlo_AboutUsWindow* about = Zemlo_AboutUsWindow::inst();
  about->Show();
  // The picture is taken half a second later, within a toast's one second.
  about->CopyWeChat();
  RunSeconds(0.5);
  Shoot("about");
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

// GoogleTest allows only letters, digits and underscores in these names, hence zh_CN with an
// underscore.
INSTANTIATE_TEST_SUITE_P(Languages, MoreAboutShotTest,
                         ::testing::Values(ShotCase{LanguageManager::LanguageType::CN, "zh_CN"},
                                           ShotCase{LanguageManager::LanguageType::EN, "en"},
                                           ShotCase{LanguageManager::LanguageType::HANT, "zh_TW"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
