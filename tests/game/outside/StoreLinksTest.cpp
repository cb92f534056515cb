// Store pages per build flavour: the web link for Google, a market intent addressed to the store
// app for the named Android stores, the TapTap deep link, nothing for unknown numbers, and no
// intents inside an editor.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/outside/StoreLinks.h"
#include "game/shell/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

// Records what StoreLinks asks for on two channels and compares it with the expected store page.
// Intents arrive in intents_ through the sender that SetUp installs, while web links are picked
// out of the device's request log by Urls(). StoreFlavourTest runs one table of platform numbers
// over the same fixture, and the remaining tests call GoToAppStore, RateToOther and the other
// entry points directly. Both channels only grow during a test, so the later checks see the
// results of the earlier calls too.
class StoreLinksTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameSettingsValues v;
    v.productName = "Zemlo";
    v.packageName = "com.example.zemlo";
    v.googleAppLink = "https://play.example.com/details?id=com.example.zemlo";
    GameSettings::Set(v);
    // The lambda captures this, so the sender is valid only as long as the fixture; each test
    // installs its own.
    StoreLinks::SetIntentSender([this](const AndroidIntent& i) { intents_.push_back(i); });
  }
  std::vector<std::string> Urls() const {
    std::vector<std::string> out;
    for (const auto& r : eng::Device().requests())
      if (r.rfind("openurl ", 0) == 0) out.push_back(r.substr(8));
    return out;
  }
  std::vector<AndroidIntent> intents_;
};

// The fields are read in order: a set url means a web link and no intent, an empty data means
// neither, and otherwise data and package describe the one expected intent.
struct FlavourCase {
  int platform;
  std::optional<std::string> url;  // opened as a web link
  std::string data;                // else the intent's data ("" : no intent)
  std::string package;
};

// StoreLinksTest already derives from the gtest base class, so only the parameter interface is
// mixed in; TestWithParam would bring in that base a second time.
class StoreFlavourTest : public StoreLinksTest, public ::testing::WithParamInterface<FlavourCase> {};

// The id 12345 is passed for every flavour, but only number 3 is expected to use it.
TEST_P(StoreFlavourTest, RateToShopOpensThisGamesPageInItsStore) {
  const FlavourCase& c = GetParam();
  StoreLinks::RateToShop(static_cast<ProjectEntry::AndroidPlatform>(c.platform), GameSettings::values().googleAppLink,
                         12345);
  if (c.url) {
    EXPECT_EQ(Urls(), std::vector<std::string>({*c.url}));
    EXPECT_TRUE(intents_.empty());
    return;
  }
  EXPECT_TRUE(Urls().empty());
  if (c.data.empty()) {
    EXPECT_TRUE(intents_.empty());
    return;
  }
  // ASSERT rather than EXPECT: it leaves the test before intents_[0] could be read from an empty
  // vector.
  ASSERT_EQ(intents_.size(), 1u);
  EXPECT_EQ(intents_[0].action, "android.intent.action.VIEW");
  EXPECT_EQ(intents_[0].data, c.data);
  EXPECT_EQ(intents_[0].package, c.package);
}

const std::string kMarket = "market://details?id=com.example.zemlo";

// Number 0 is the web link and number 3 the TapTap link, which carries no package. The named
// stores share the same market data, so only the package tells them apart. Number 8 matches no
// store, and neither channel may receive anything.
INSTANTIATE_TEST_SUITE_P(
    Flavours, StoreFlavourTest,
    ::testing::Values(FlavourCase{0, "https://play.example.com/details?id=com.example.zemlo", "", ""},
                      FlavourCase{1, std::nullopt, kMarket, "com.huawei.appmarket"},
                      FlavourCase{2, std::nullopt, kMarket, "com.bbk.appstore"},
                      FlavourCase{3, std::nullopt, "taptap://taptap.com/app?app_id=12345&source=outer|update", ""},
                      FlavourCase{4, std::nullopt, kMarket, "com.qihoo.appstore"},
                      FlavourCase{5, std::nullopt, kMarket, "com.xiaomi.market"},
                      FlavourCase{6, std::nullopt, kMarket, "com.sec.android.app.samsungapps"},
                      FlavourCase{7, std::nullopt, kMarket, "com.meizu.mstore"}, FlavourCase{8, std::nullopt, "", ""}));

// The same entry is changed between calls, which shows that its fields are read afresh on each
// GoToAppStore. The TapTap call yields the intent; the two Google calls yield two links, first the
// entry's own and then, once that is cleared, googleAppLink from the settings.
TEST_F(StoreLinksTest, TheEntrysOwnFieldsChooseThePage) {
  ProjectEntry entry;  // not in a scene: only its fields are read
  entry.platform = ProjectEntry::AndroidPlatform::TapTap;
  entry.tapTapId = 777;
  StoreLinks::GoToAppStore(entry);
  ASSERT_EQ(intents_.size(), 1u);
  EXPECT_EQ(intents_[0].data, "taptap://taptap.com/app?app_id=777&source=outer|update");
  entry.platform = ProjectEntry::AndroidPlatform::Google;
  entry.google_appLink = "https://scene.example.com/zemlo";
  StoreLinks::GoToAppStore(entry);
  entry.google_appLink.clear();  // left empty on the scene: the build's link
  StoreLinks::GoToAppStore(entry);
  EXPECT_EQ(Urls(), std::vector<std::string>(
                        {"https://scene.example.com/zemlo", "https://play.example.com/details?id=com.example.zemlo"}));
}

// The entry's tapTapId is never set here, so the text in the settings is used. "24680" goes into
// the link as it is; "abc" is logged as an error and becomes 0, yet the intent is still sent.
TEST_F(StoreLinksTest, ASceneWithoutATapTapIdUsesTheSettings) {
  GameSettingsValues v = GameSettings::values();
  v.tapTapAppId = "24680";
  GameSettings::Set(v);
  ProjectEntry entry;
  entry.platform = ProjectEntry::AndroidPlatform::TapTap;
  StoreLinks::GoToAppStore(entry);
  v.tapTapAppId = "abc";
  GameSettings::Set(v);
  StoreLinks::GoToAppStore(entry);
  ASSERT_EQ(intents_.size(), 2u);
  EXPECT_EQ(intents_[0].data, "taptap://taptap.com/app?app_id=24680&source=outer|update");
  EXPECT_EQ(intents_[1].data, "taptap://taptap.com/app?app_id=0&source=outer|update");
  EXPECT_TRUE(log_->HasError("tapTapId \"abc\" in the settings is not a number"));
}

// The first two calls would each send an intent and are dropped. The Google call goes through the
// device's link opener instead, so exactly one URL remains.
TEST_F(StoreLinksTest, InsideAnEditorNoIntentIsSentButWebLinksStillOpen) {
  StoreLinks::SetEditor(true);
  StoreLinks::RateToOther("com.other.app", "com.xiaomi.market");
  StoreLinks::RateToTapTap(5);
  StoreLinks::RateToShop(ProjectEntry::AndroidPlatform::Google, "https://play.example.com/x", 0);
  EXPECT_TRUE(intents_.empty());
  EXPECT_EQ(Urls(), std::vector<std::string>({"https://play.example.com/x"}));
}

// With a null sender the intent's data is opened as a plain link, which cannot name a store app;
// the package survives only in the log line.
TEST_F(StoreLinksTest, WithoutABridgeTheIntentIsLoggedAndItsLinkOpened) {
  StoreLinks::SetIntentSender(nullptr);
  StoreLinks::RateToOther("com.other.app", "com.meizu.mstore");
  EXPECT_EQ(Urls(), std::vector<std::string>({"market://details?id=com.other.app"}));
  EXPECT_TRUE(
      log_->Has(eng::LogType::Info,
                "startActivity android.intent.action.VIEW market://details?id=com.other.app package com.meizu.mstore"));
}

}  // namespace
