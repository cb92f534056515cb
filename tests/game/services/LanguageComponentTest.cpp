/*
 * Checks that a text label fills itself in the current language and follows later changes, and
 * that the frame counter shows the right number. SetUp writes a one-row language table and fixes
 * the device language to English, so the results don't depend on the machine. Labels are told of a
 * change through the event dispatcher, which is why destroying one must also remove its handler.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/services/KelLanguageComponent.h"
#include "game/services/LanguageManager.h"
#include "game/services/ShowFPS.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using LT = LanguageManager::LanguageType;

class LanguageComponentTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    root = dataDir() / "res";
    std::filesystem::create_directories(root / "table");
    std::ofstream(root / "table" / "Language.json") << R"({"list":[{"key":"是","en":"Yes","hant":"是的"}]})";
    eng::Resources::SetRoot(root);
    eng::SetSystemLanguageOverride("en-US");
  }
  eng::Text* Label(const std::string& key, bool self = false) {
    eng::GameObject* go = eng::GameObject::Create("label", nullptr, true);
    eng::Text* text = go->AddComponent<eng::Text>();
    // Added inactive so the fields are set before it wakes, as a prefab would have them.
    go->SetActive(false);
    auto* c = go->AddComponent<KelLanguageComponent>();
    c->key = key;
    c->useSelfContent = self;
    c->en = "own en";
    c->hant = "own hant";
    // Waking the component is what fills the text, so all fields have to be set by now.
    go->SetActive(true);
    return text;
  }
  std::filesystem::path root;
};

TEST_F(LanguageComponentTest, TableLabelFillsItselfAndFollowsChanges) {
  eng::Text* text = Label("是");
  EXPECT_EQ(text->text, "Yes");
  LanguageManager::inst().languageType(LT::HANT);
  EXPECT_EQ(text->text, "是的");
  LanguageManager::inst().languageType(LT::CN);
  // The table row has no Chinese column: the key itself is the Chinese text.
  EXPECT_EQ(text->text, "是");
}

TEST_F(LanguageComponentTest, SelfContentUsesItsOwnTexts) {
  // This key is not in the table, so the expected texts can come from the component's own fields
  // alone.
  eng::Text* text = Label("自己", true);
  EXPECT_EQ(text->text, "own en");  // before Init the language is EN
  LanguageManager::inst().languageType(LT::HANT);
  EXPECT_EQ(text->text, "own hant");
  LanguageManager::inst().languageType(LT::CN);
  EXPECT_EQ(text->text, "自己");
}

TEST_F(LanguageComponentTest, DestroyedLabelIsNoLongerCalled) {
  eng::Text* text = Label("是");
  EXPECT_EQ(EventDispatcher::inst().HandlerCount(EventKey::OnLanguageChange), 1);
  eng::Destroy(text->gameObject());
  // The frame lets the destruction take effect before the handlers are counted again.
  RunFrames(1);
  EXPECT_EQ(EventDispatcher::inst().HandlerCount(EventKey::OnLanguageChange), 0);
  LanguageManager::inst().languageType(LT::HANT);  // must not touch the destroyed label
}

using ShowFPSTest = test::ShellTest;

TEST_F(ShowFPSTest, ThirtyFramesInHalfASecondShowSixty) {
  ShowFPS* fps = ShowFPS::inst();
  // Thirty frames of 0.5/30 seconds make half a second, which gives 30 / 0.5 = 60. The added
  // microsecond per frame brings the total to about 0.50003, so rounding can't leave it just short
  // of the half second.
  RunFrames(30, 0.5 / 30 + 1e-6);
  EXPECT_EQ(fps->label(), "FPS:60");
  eng::Text* shown = fps->gameObject()->GetComponentInChildren<eng::Text>(true);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, "FPS:60");
  EXPECT_EQ(shown->fontSize, 40);
}

}  // namespace
