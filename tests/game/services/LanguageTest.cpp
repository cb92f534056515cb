/*
 * Checks how the language is chosen, how texts are looked up and what a switch sets off. The
 * language comes from the stored value if it is usable, otherwise from the checker, which goes by
 * the device language unless its hook is set. Each test sets the device language or the store
 * before the first lookup or Init, because the choice is made then. After a relaunch the resource
 * root has to be set again before the table is read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Platform.h"
#include "game/services/LanguageChecker.h"
#include "game/services/LanguageManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using LT = LanguageManager::LanguageType;

class LanguageTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    root = dataDir() / "res";
    std::filesystem::create_directories(root / "table");
    std::ofstream(root / "table" / "Language.json") << R"({"list":[{"key":"是","en":"Yes","hant":"是的"},{"key":"空","en":"","hant":""}]})";
    eng::Resources::SetRoot(root);
  }
  LanguageManager& lm() { return LanguageManager::inst(); }
  std::filesystem::path root;
};

TEST(LanguageCheckerTest, DeviceLanguages) {
  // A script tag outweighs the region, so "zh-Hans-HK" is simplified although plain "zh-HK" is
  // traditional. Underscores work like hyphens, and languages other than Chinese, or no tag at
  // all, give English.
  const std::pair<const char*, LT> cases[] = {
      {"zh-CN", LT::CN},   {"zh", LT::CN},        {"zh-Hans-HK", LT::CN}, {"zh-TW", LT::HANT}, {"zh-HK", LT::HANT},
      {"zh_Hant", LT::HANT}, {"en-US", LT::EN},   {"fr", LT::EN},         {"", LT::EN},
  };
  for (auto [tag, want] : cases) EXPECT_EQ(LanguageChecker::FromSystemLanguage(tag), want) << tag;
}

TEST_F(LanguageTest, EnglishDeviceGetsTheEnglishRow) {
  eng::SetSystemLanguageOverride("en-US");
  // Init is not called here: a lookup without a language argument initialises the manager by
  // itself.
  EXPECT_EQ(lm().GetTxt("是"), "Yes");
  EXPECT_EQ(lm().languageType(), LT::EN);
  EXPECT_EQ(lm().GetTxt("空"), "");  // an empty row text is returned as it is
}

TEST_F(LanguageTest, MissingKeyShowsTheKeyAndEmptyKeyIsEmpty) {
  eng::SetSystemLanguageOverride("zh-TW");
  // A missing key comes back as the text, so the screen shows something, and the error names the
  // key.
  EXPECT_EQ(lm().GetTxt("没有"), "没有");
  EXPECT_TRUE(log_->HasError("没有对应语言,key=没有"));
  EXPECT_EQ(lm().GetTxt(""), "");
  EXPECT_TRUE(log_->HasError("string.IsNullOrEmpty (key)"));
  EXPECT_EQ(lm().GetTxt("是"), "是的");
}

TEST_F(LanguageTest, TheLaterOfTwoRowsWithOneKeyWins) {
  // The file is replaced before the first lookup, since the table is read then.
  std::ofstream(root / "table" / "Language.json")
      << R"({"list":[{"key":"是","en":"Yes","hant":"是的"},{"key":"是","en":"Sure","hant":"好"}]})";
  eng::SetSystemLanguageOverride("en-US");
  EXPECT_EQ(lm().GetTxt("是"), "Sure");
  EXPECT_EQ(lm().GetTxt("是", LT::HANT), "好");
}

TEST_F(LanguageTest, TypedLookupBeforeInitFindsNothing) {
  // Naming the language skips the initialisation, so the table is still empty and the key itself
  // comes back.
  EXPECT_EQ(lm().GetTxt("是", LT::EN), "是");
  EXPECT_FALSE(lm().isInit);
}

TEST_F(LanguageTest, SwitchingStoresCallsSubscribersAndDispatchesInOrder) {
  eng::SetSystemLanguageOverride("en-US");
  lm().Init();
  std::vector<std::string> order;
  // The three subscribers use different ids on the same owner, and the list records the order in
  // which a switch reaches them.
  lm().OnLanguageChange += Delegate<>::Bind(this, 1, [&] { order.push_back("callback"); });
  EventDispatcher::inst().AddEvent(EventKey::OnLanguageChange,
                                   EventDispatcher::Handler::Bind(this, 2, [&](const std::any&) { order.push_back("event"); }));
  EventDispatcher::inst().AddEvent(LanguageManager::OnLanguageChangeKey,
                                   EventDispatcher::Handler::Bind(this, 3, [&](const std::any&) { order.push_back("key"); }));
  lm().languageType(LT::HANT);
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "event", "key"}));
  // HANT is stored as the number 2.
  EXPECT_EQ(engine().store().GetInt("Zemlo_languageType", -1), 2);
  lm().languageType(LT::HANT);  // the same value runs everything again
  EXPECT_EQ(order.size(), 6u);

  Relaunch();
  eng::Resources::SetRoot(root);
  // The device says English, so getting the traditional text proves that the stored choice wins.
  eng::SetSystemLanguageOverride("en-US");
  EXPECT_EQ(LanguageManager::inst().GetTxt("是"), "是的");
  EXPECT_EQ(LanguageManager::inst().languageType(), LT::HANT);
}

TEST_F(LanguageTest, UnreadableStoredLanguageFallsBackToTheDevice) {
  eng::SetSystemLanguageOverride("zh-CN");
  engine().store().SetString("Zemlo_languageType", "two");
  lm().Init();
  EXPECT_EQ(lm().languageType(), LT::CN);
  Relaunch();
  eng::Resources::SetRoot(root);
  // The number 9 belongs to no language, so it is logged as an error and the device language is
  // used. The relaunch before it gives a manager that has not been initialised yet.
  engine().store().SetInt("Zemlo_languageType", 9);
  LanguageManager::inst().Init();
  EXPECT_EQ(LanguageManager::inst().languageType(), LT::CN);
  EXPECT_TRUE(log_->HasError("is not a language"));
}

TEST_F(LanguageTest, CheckerHookDecidesInsteadOfTheDevice) {
  eng::SetSystemLanguageOverride("en-US");
  // The device is English while the hook returns HANT, so the result shows which of them decided.
  LanguageChecker::inst().GetLanguageType = [] { return LT::HANT; };
  lm().Init();
  EXPECT_EQ(lm().languageType(), LT::HANT);
}

}  // namespace
