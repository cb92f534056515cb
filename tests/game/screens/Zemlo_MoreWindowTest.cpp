// The more-games and about screens: the list built from the catalogue's main-page entries, the
// empty-list notice, closing by button and back key, the copy toasts; and headless pictures of
// both screens in every language (zemlo-shots/<screen>_<lang>.png under the temporary folder).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "game/outside/InterpolateNewComponent.h"
#include "game/outside/InterpolateNewMgr.h"
#include "game/screens/MoreGameItem.h"
#include "game/screens/Zemlo_AboutUsWindow.h"
#include "game/screens/Zemlo_MoreWindow.h"
#include "game/services/InterpolateList.h"
#include "game/services/LanguageManager.h"
#include "game/services/TableLoader.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/message/MessageTip.h"
#include "game/ui/window/UIManager.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/ui/GameUiRoot.h"
#include "tests/support/EngineFixture.h"

namespace {

using Kel::Extends::InterpolateNew;

// Builds one catalogue entry. The pos list decides whether the more-games window lists it: in the
// cases below, entries whose pos holds 2 are shown and one with just {1} is not. state and ad
// default to 0, so a test names them when a card should differ.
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

// Fixture for both windows. SetUp builds the UI shell at 720 by 1280 and then empties
// InterpolateList, so a test that wants the game's own apps has to load them itself.
class MoreAboutTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    test::BuildUiShell(720, 1280);
    // Most cases are of a build that carries no apps of its own: the list is the catalogue's alone.
    InterpolateList::inst().list.clear();
  }
  // Reads the list back as the player would see it: the items in order, with inactive ones
  // skipped, so a row that the list keeps but hides does not count.
  std::vector<std::string> ShownTitles(Zemlo_MoreWindow* w) {
    std::vector<std::string> titles;
    for (auto& item : w->sv->items) {
      auto* more = dynamic_cast<MoreGameItem*>(item.get());
      if (more == nullptr || !more->gameObject()->activeInHierarchy()) continue;
      // A row without its interCom yields a placeholder title, so the comparison fails with a
      // readable difference instead of a null dereference here.
      titles.push_back(more->interCom ? more->interCom->title->text : "<no component>");
    }
    return titles;
  }
  // Counts tips under the UI root by exact text. A tip whose txt is not set is passed over, and
  // toasts with other texts do not disturb the count.
  int ActiveToasts(const std::string& text) {
    int n = 0;
    for (MessageTip* tip : UIManager::inst().root->GetComponentsInChildren<MessageTip>(false))
      if (tip->txt && tip->txt->text == text) ++n;
    return n;
  }
};

// Both sources of the list are empty here, so the window has nothing but the notice to show, and
// showing it must log no error.
TEST_F(MoreAboutTest, EmptyCatalogueShowsTheNotice) {
  Zemlo_MoreWindow* w = Zemlo_MoreWindow::inst();
  ASSERT_NE(w, nullptr) << ::testing::PrintToString(log_->Errors());
  w->Show();
  RunFrames(2);
  ASSERT_TRUE(w->noApps);
  EXPECT_TRUE(w->noApps->activeSelf());
  EXPECT_TRUE(ShownTitles(w).empty());
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

// The apps the menu's tile cycles are on the list as well, after the catalogue's and never twice,
// each with the picture the game carries for it; with no catalogue at all they are the whole list.
TEST_F(MoreAboutTest, TheMenusTileAppsAreListedToo) {
  LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
  // Puts back what SetUp cleared, read from the same table path the game uses.
  InterpolateList::inst() = InterpolateList::FromText(TableLoader::LoadText(InterpolateList::Path), InterpolateList::Path);
  // A reference to the live list, not a copy, so shipped[1].id further down is the id the window
  // itself compares with.
  const std::vector<Interpolate>& shipped = InterpolateList::inst().list;
  // Has to stop the test on failure, because shipped[1] is indexed later and the expected titles
  // name exactly three apps.
  ASSERT_EQ(shipped.size(), 3u);
  Zemlo_MoreWindow* w = Zemlo_MoreWindow::inst();
  ASSERT_NE(w, nullptr);
  w->Show();
  RunFrames(2);
  EXPECT_EQ(ShownTitles(w), (std::vector<std::string>{"Tile Garden", "Marble Quest", "Sky Blocks"}));
  EXPECT_FALSE(w->noApps->activeSelf());
  EXPECT_TRUE(log_->Errors().empty()) << "nothing is fetched for them: " << ::testing::PrintToString(log_->Errors());
  for (auto& item : w->sv->items) {
    auto* more = dynamic_cast<MoreGameItem*>(item.get());
    if (more == nullptr || !more->gameObject()->activeInHierarchy()) continue;
    EXPECT_NE(more->interCom->rawImg->texture, nullptr) << more->interCom->title->text;
  }
  w->Hide();

  // A catalogue that lists one of them keeps its own entry for it, in its place.
  InterpolateNewMgr::inst().appList = {App(77, "甲", "Alpha", {2}),
                                       App(shipped[1].id, "弹珠新版", "Marble Quest (new)", {2})};
  w->Show();
  RunFrames(2);
  // Two catalogue entries plus three shipped apps minus one shared id leaves four rows. The match
  // is by id and not by name: the catalogue's entry carries a different title, and that title is
  // the one shown, second in the list, while the shipped "Marble Quest" is dropped from the tail.
  EXPECT_EQ(ShownTitles(w), (std::vector<std::string>{"Alpha", "Marble Quest (new)", "Tile Garden", "Sky Blocks"}));
}

// The first visit happens with an empty catalogue, so the later titles can appear just if Show
// builds the list anew. Of the three entries, Beta has pos {1} and is left out, while Gamma has
// {1, 2} and stays: holding 2 among other positions is enough.
TEST_F(MoreAboutTest, ListsOnlyMainPageEntriesInCatalogueOrderAndRebuildsOnShow) {
  LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
  Zemlo_MoreWindow* w = Zemlo_MoreWindow::inst();
  w->Show();
  RunFrames(2);
  w->Hide();
  // The catalogue arrives after the first visit.
  InterpolateNewMgr::inst().appList = {App(1, "甲", "Alpha", {2}), App(2, "乙", "Beta", {1}),
                                       App(3, "丙", "Gamma", {1, 2})};
  w->Show();
  RunFrames(2);
  EXPECT_FALSE(w->noApps->activeSelf());
  EXPECT_EQ(ShownTitles(w), (std::vector<std::string>{"Alpha", "Gamma"}));
}

TEST_F(MoreAboutTest, CloseButtonAndBackKeyHideTheScreens) {
  Zemlo_MoreWindow* more = Zemlo_MoreWindow::inst();
  Zemlo_AboutUsWindow* about = Zemlo_AboutUsWindow::inst();
  ASSERT_NE(about, nullptr);
  // Two windows times two ways of closing gives four passes. The same window object is shown again
  // for the back key after the button closed it, so reopening a closed window is covered too.
  for (Window* w : {static_cast<Window*>(more), static_cast<Window*>(about)}) {
    for (bool byButton : {true, false}) {
      w->Show();
      RunFrames(2);
      ASSERT_TRUE(w->isShowing);
      if (byButton) {
        // btn_close is reached through each concrete class, hence the choice by pointer instead of
        // a call on Window.
        KelButton* close = w == more ? more->btn_close.get() : about->btn_close.get();
        ASSERT_NE(close, nullptr);
        close->onClick.Invoke();
      } else {
        w->DoPauseKey();
      }
      // Closing may take some time, so the state is judged after 1.5 seconds: by then the showing
      // flag and the object itself must both be off.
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
  // Pressed with no frame in between. The count of 2 below shows that the second toast neither
  // replaces the first nor is swallowed by it.
  about->btn_pic->onClick.Invoke();
  RunFrames(2);
  EXPECT_EQ(ActiveToasts("Copied"), 2);
  // With the two frames above this is past the one second a toast has. It is an upper limit: a
  // toast that vanished sooner would pass as well.
  RunSeconds(1.3);
  EXPECT_EQ(ActiveToasts("Copied"), 0);
}

// name goes into both the picture's file name and the test's name, so it must keep to letters,
// digits and underscores, as GoogleTest asks of parameter names.
struct ShotCase {
  LanguageManager::LanguageType lang;
  const char* name;
};

class MoreAboutShotTest : public MoreAboutTest, public ::testing::WithParamInterface<ShotCase> {
 protected:
  // Draws the UI as it stands, saves it and hands back the pixels for spot checks; "more_empty" in
  // English becomes more_empty_en.png. It uses EXPECT because GoogleTest's ASSERT macros cannot be
  // used in a function that returns a value.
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
  // True once three items carry a texture 64 pixels wide, the size the server below draws, so a
  // picture of another width does not count as loaded. Every link is tested for null because this
  // is polled while the downloads are still under way.
  static bool IconsLoaded(Zemlo_MoreWindow* w) {
    int n = 0;
    for (auto& item : w->sv->items)
      if (auto* more = dynamic_cast<MoreGameItem*>(item.get()); more && more->interCom && more->interCom->rawImg &&
                                                                more->interCom->rawImg->texture &&
                                                                more->interCom->rawImg->texture->width() == 64)
        ++n;
    return n == 3;
  }
  test::LoopbackServer server_;
  // Same size as the UI shell from SetUp, so the pixel positions in the test are UI positions. It
  // can be null, which the test checks before drawing.
  std::unique_ptr<eng::SdlRenderer> renderer_ = eng::SdlRenderer::Offscreen(720, 1280);
};

TEST_P(MoreAboutShotTest, MoreGamesAndAbout) {
  ASSERT_NE(renderer_, nullptr);
  LanguageManager::inst().languageType(GetParam().lang);
  Zemlo_MoreWindow* more = Zemlo_MoreWindow::inst();
  more->Show();
  RunSeconds(0.5);
  eng::Texture empty = Shoot("more_empty");
  // x = 360 is the middle of the 720 wide screen, and colour channels run from 0 to 1.
  EXPECT_GT(empty.GetPixel(360, 600).r, 0.9f);  // the notice card

  more->Hide();
  // Icons come from a loopback server, through the download and the cache.
  server_.http.Get(R"(/InterpolateIcon/(\d+)\.jpg)", [](const httplib::Request& req, httplib::Response& res) {
    const int id = std::stoi(req.matches[1]);
    eng::Texture t(64, 64);
    // Each id has its own colour, so an icon that landed on the wrong card would be visible in the
    // pictures.
    t.Fill(id == 1   ? eng::Color(0.95f, 0.35f, 0.3f, 1)
           : id == 2 ? eng::Color(0.3f, 0.75f, 0.4f, 1)
                     : eng::Color(0.6f, 0.4f, 0.9f, 1));
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x) t.SetPixel(x, y, eng::Color(1, 1, 1, 1));
    // The file name carries the id, since the server may answer several icons at once on different
    // threads and they must not overwrite each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("zemlo-shot-icon-" + std::to_string(id) + ".png");
    t.SavePng(file);
    std::ifstream in(file, std::ios::binary);
    res.set_content(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "image/png");
  });
  server_.Start();
  InterpolateNewMgr::inst().serverUrl = server_.Url("/");
  // The three entries differ in state (1, 2, 0), and the second also sets adIcon, so one picture
  // shows the card's variants side by side.
  InterpolateNewMgr::inst().appList = {App(1, "停车大师", "Parking Master", {2}, 1),
                                       App(2, "方块消消乐", "Block Blast", {2}, 2, 1),
                                       App(3, "数字谜题", "Number Puzzle", {2})};
  more->Show();
  // The download runs in real time and not on the frame clock, so frames alternate with short
  // sleeps. The loop ends as soon as the icons are in and gives up after 400 rounds, about 2
  // seconds of sleeping.
  for (int i = 0; i < 400 && !IconsLoaded(more); ++i) {
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(IconsLoaded(more));
  RunSeconds(0.3);
  eng::Texture list = Shoot("more");
  EXPECT_GT(list.GetPixel(360, 300).r, 0.9f);  // the first card's light body

  more->Hide();
  Zemlo_AboutUsWindow* about = Zemlo_AboutUsWindow::inst();
  about->Show();
  RunSeconds(0.5);
  Shoot("about");
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

// Runs the test once per language. The last argument replaces GoogleTest's index by the language
// name, as in Languages/MoreAboutShotTest.MoreGamesAndAbout/zh_TW.
INSTANTIATE_TEST_SUITE_P(Languages, MoreAboutShotTest,
                         ::testing::Values(ShotCase{LanguageManager::LanguageType::CN, "zh_CN"},
                                           ShotCase{LanguageManager::LanguageType::EN, "en"},
                                           ShotCase{LanguageManager::LanguageType::HANT, "zh_TW"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
