// Adverts through the facade on the simulated SDK: rewarded-video outcomes (reward only on
// completion, one outcome per video, the grace period after an early close, the latest video type),
// readiness, banner show and hide, interstitial frequency and load retries, and the Init guards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/platform/AdsSdk.h"
#include "game/outside/AdmobAdsHelper.h"
#include "game/outside/AdmobAdsManager.h"
#include "game/outside/AdsDriver.h"
#include "game/outside/AdsManager.h"
#include "game/outside/EngineAdsManager.h"
#include "game/shell/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

using Outcome = std::pair<std::string, int>;
using Outcomes = std::vector<Outcome>;

class AdsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetRoot(test::SourceResources());
  }
  // What the start-up does: the helper in the scene, then the facade for Admob.
  void StartAds() {
    helper_ = AdmobAdsHelper::CreateInScene();
    ASSERT_NE(helper_, nullptr);
    ads().Init(AdsManager::AdsType::Admob, false, false);
    ads().OnVedioAdsEvent += [this](const std::string& r, int t) { outcomes_.emplace_back(r, t); };
    RunFrames(1);  // the helper's first frame: the rewarded video starts loading
  }
  void StartAdsReady() {
    StartAds();
    RunSeconds(sdk().loadDelay + 0.1);
    ASSERT_TRUE(ads().IsReadyVideo());
  }
  int Requests(const std::string& line) const {
    const auto& r = eng::SimulatedAds().requests();
    return static_cast<int>(std::count(r.begin(), r.end(), line));
  }
  static AdsManager& ads() { return AdsManager::inst(); }
  static AdmobAdsManager& admob() { return AdmobAdsManager::inst(); }
  static eng::SimulatedAdsSdk& sdk() { return eng::SimulatedAds(); }

  AdmobAdsHelper* helper_ = nullptr;
  Outcomes outcomes_;
};

TEST_F(AdsTest, ShowVedioWithNothingLoadedReturnsFalseAndNothingFollows) {
  sdk().SetLoadsFail(true);
  StartAds();
  RunSeconds(2);
  EXPECT_TRUE(log_->HasError("Reward ad failed to load: "));
  EXPECT_FALSE(ads().IsReadyVideo());
  EXPECT_FALSE(ads().ShowVedio(0));
  RunSeconds(5);
  EXPECT_TRUE(outcomes_.empty());
  EXPECT_EQ(Requests("show Rewarded Ad"), 0);
  // The failed load is tried again once after a pause (the next try waits longer still).
  EXPECT_EQ(Requests("load Rewarded Ad"), 2);
}

TEST_F(AdsTest, FailedLoadsAreRetriedWithGrowingPausesUntilOneSucceeds) {
  sdk().SetLoadsFail(true);
  StartAds();
  // Each failure answers after the load delay; the pauses before the next try double: 2 s, 4 s, 8 s.
  // The first load went out in the frame before the loop.
  std::vector<double> tries = {-1.0 / 60};
  for (int frame = 0; frame < 60 * 30; ++frame) {
    const int before = Requests("load Rewarded Ad");
    RunFrames(1);
    if (Requests("load Rewarded Ad") > before) tries.push_back(frame / 60.0);
  }
  ASSERT_GE(tries.size(), 4u);
  const double pause = AdmobAdsManager::kFirstRetrySeconds;
  EXPECT_NEAR(tries[1] - tries[0], sdk().loadDelay + pause, 0.1);
  EXPECT_NEAR(tries[2] - tries[1], sdk().loadDelay + 2 * pause, 0.1);
  EXPECT_NEAR(tries[3] - tries[2], sdk().loadDelay + 4 * pause, 0.1);
  EXPECT_FALSE(ads().IsReadyVideo());

  // The network comes back: the next try loads, and the pauses start small again.
  sdk().SetLoadsFail(false);
  RunSeconds(AdmobAdsManager::kMaxRetrySeconds + sdk().loadDelay);
  EXPECT_TRUE(ads().IsReadyVideo());
  EXPECT_EQ(admob().curReloadTimes, 0);
}

TEST_F(AdsTest, AVideoJustShownIsNotReadyUntilTheNextHasLoaded) {
  StartAdsReady();
  ASSERT_TRUE(ads().ShowVedio(0));
  RunSeconds(sdk().rewardedSeconds + 0.2);
  ASSERT_EQ(outcomes_, Outcomes({{"finished", 0}}));
  // In the reload after the close a request is refused, so the caller can say so.
  EXPECT_FALSE(ads().IsReadyVideo());
  EXPECT_FALSE(ads().ShowVedio(0));
  RunSeconds(sdk().loadDelay + 0.1);
  EXPECT_TRUE(ads().IsReadyVideo());
  EXPECT_TRUE(ads().ShowVedio(0));
}

TEST_F(AdsTest, RewardOnlyWhenTheVideoHasPlayedToTheEnd) {
  StartAdsReady();
  ASSERT_TRUE(ads().ShowVedio(0));
  EXPECT_TRUE(outcomes_.empty());  // never inside the call
  RunSeconds(sdk().rewardedSeconds - 0.5);
  EXPECT_TRUE(outcomes_.empty()) << "rewarded before the video ended";
  RunSeconds(1);
  EXPECT_EQ(outcomes_, Outcomes({{"finished", 0}}));
  RunSeconds(3);  // the grace period must not add a "skip" afterwards
  EXPECT_EQ(outcomes_, Outcomes({{"finished", 0}}));
  // The close loads the next video.
  EXPECT_EQ(Requests("load Rewarded Ad"), 2);
  EXPECT_TRUE(ads().IsReadyVideo());
}

TEST_F(AdsTest, AVideoClosedEarlyIsASkipOnThe51stFrameAfterTheClose) {
  StartAdsReady();
  ASSERT_TRUE(ads().ShowVedio(3));
  RunFrames(2);
  sdk().SkipRewarded();
  RunFrames(1);  // the SDK reports the close after this frame's updates
  ASSERT_TRUE(admob().isClosedVideo);
  RunFrames(50);
  EXPECT_TRUE(outcomes_.empty());
  RunFrames(1);
  EXPECT_EQ(outcomes_, Outcomes({{"skip", 3}}));
}

// The SDK's earned and closed events in the orders a network may send them.
struct EventOrder {
  const char* name;
  bool earnFirst;
  int framesBetween;  // between the close and a late reward (-1: none)
  Outcomes expected;
};

class AdsEventOrderTest : public AdsTest, public ::testing::WithParamInterface<EventOrder> {};

TEST_P(AdsEventOrderTest, OneOutcomePerVideo) {
  const EventOrder& c = GetParam();
  StartAdsReady();
  ASSERT_TRUE(ads().ShowVedio(0));
  if (c.earnFirst) {
    helper_->OnRewardAdEarn();
    helper_->OnRewardClose();
  } else {
    helper_->OnRewardClose();
    if (c.framesBetween >= 0) {
      RunFrames(c.framesBetween);
      helper_->OnRewardAdEarn();
    }
  }
  RunFrames(120);
  EXPECT_EQ(outcomes_, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, AdsEventOrderTest,
                         ::testing::Values(EventOrder{"EarnedThenClosed", true, -1, {{"finished", 0}}},
                                           EventOrder{"ClosedThenEarnedWithinGrace", false, 20, {{"finished", 0}}},
                                           EventOrder{"ClosedWithoutReward", false, -1, {{"skip", 0}}},
                                           EventOrder{"RewardAfterGrace", false, 60, {{"skip", 0}, {"finished", 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, OutcomesCarryTheLatestRequestedVideoType) {
  StartAdsReady();
  ASSERT_TRUE(ads().ShowVedio(2));
  EXPECT_FALSE(ads().ShowVedio(5));  // still "ready" while the first plays, but nothing more is shown
  EXPECT_EQ(Requests("show Rewarded Ad"), 1);
  RunSeconds(sdk().rewardedSeconds + 0.5);
  EXPECT_EQ(outcomes_, Outcomes({{"finished", 5}}));
}

TEST_F(AdsTest, AShowThatThrowsIsLoggedAndYieldsNoOutcome) {
  StartAdsReady();
  sdk().SetThrowOnNextCall(true);
  EXPECT_FALSE(ads().ShowVedio(0));
  EXPECT_TRUE(log_->HasError("simulated ad SDK: show Rewarded Ad failed"));
  RunSeconds(5);
  EXPECT_TRUE(outcomes_.empty());
}

TEST_F(AdsTest, InitIsGuardedAndOutOfRangeTypesAreRefused) {
  StartAds();
  const auto subscribers = admob().OnVideoClose.count();
  ads().Init(AdsManager::AdsType::Admob, true, true);
  EXPECT_EQ(admob().OnVideoClose.count(), subscribers);
  EXPECT_FALSE(ads().isChildren);  // the guard returns before the flags
  ads().Init(static_cast<AdsManager::AdsType>(5), false, false);
  EXPECT_TRUE(log_->HasError("AdsManager.Init: ad type 5 is out of range"));
  EXPECT_EQ(ads().isInits, std::vector<bool>({true, false, false, false, false}));
  EXPECT_EQ(ads().adsTyp, AdsManager::AdsType::Admob);
}

TEST_F(AdsTest, OtherProvidersAnswerWithoutAnAdvert) {
  StartAdsReady();
  ads().adsTyp = AdsManager::AdsType::Vungle;
  EXPECT_FALSE(ads().IsReadyVideo());
  EXPECT_TRUE(ads().ShowVedio(0));
  EXPECT_EQ(Requests("show Rewarded Ad"), 0);
}

TEST_F(AdsTest, BannerShowsOnceLoadedAndHidesForTheTypedCalls) {
  helper_ = AdmobAdsHelper::CreateInScene();
  RunFrames(1);
  ads().adsTyp = AdsManager::AdsType::Vungle;
  ads().ShowBanner(AdsManager::AdsType::Admob);
  EXPECT_TRUE(ads().isInits[0]);
  EXPECT_EQ(ads().adsTyp, AdsManager::AdsType::Vungle);
  EXPECT_FALSE(sdk().IsShowing("Banner Ad"));  // not before it has loaded
  RunSeconds(sdk().loadDelay + 0.1);
  EXPECT_TRUE(sdk().IsShowing("Banner Ad"));
  ads().HideBanner(AdsManager::AdsType::Admob);
  EXPECT_FALSE(sdk().IsShowing("Banner Ad"));
  // Hidden while it is still loading: it does not turn up afterwards.
  ads().ShowBanner(AdsManager::AdsType::Admob);
  ads().HideBanner(AdsManager::AdsType::Admob);
  RunSeconds(sdk().loadDelay + 0.1);
  EXPECT_FALSE(sdk().IsShowing("Banner Ad"));
  // The untyped calls act on Vungle, which is not wired.
  ads().ShowBanner();
  RunSeconds(sdk().loadDelay + 0.1);
  EXPECT_FALSE(sdk().IsShowing("Banner Ad"));
}

TEST_F(AdsTest, ABannerThatCannotBeDestroyedIsLogged) {
  StartAds();
  ads().ShowBanner();
  RunSeconds(sdk().loadDelay + 0.1);
  sdk().SetThrowOnNextCall(true);
  ads().HideBanner();
  EXPECT_TRUE(log_->HasError("HideBanner: simulated ad SDK: destroy Banner Ad failed"));
}

TEST_F(AdsTest, DriverShowsAnInterstitialOnEveryThirdRequest) {
  StartAds();
  ads().LoadInterstitial();
  RunSeconds(sdk().loadDelay + 0.1);
  AdsDriver& driver = AdsDriver::inst();
  const std::vector<int> expectedShows = {0, 0, 1, 1, 1, 2};
  for (std::size_t i = 0; i < expectedShows.size(); ++i) {
    driver.ShowIntersAds(AdsManager::AdsType::Admob);
    EXPECT_EQ(Requests("show Interstitial Ad"), expectedShows[i]) << "request " << i + 1;
    RunSeconds(sdk().interstitialSeconds + sdk().loadDelay + 0.2);  // closes, reloads
  }
  EXPECT_EQ(driver.curInterTimes, 0);
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "Interpolate ad close"));
}

TEST_F(AdsTest, AnInterstitialThatNeverLoadsIsRetriedFiveTimesThenGivenUp) {
  sdk().SetLoadsFail(true);
  StartAds();
  std::vector<bool> loads;
  admob().OnInterstitialLoad += [&loads](bool ok, int) { loads.push_back(ok); };
  ads().LoadInterstitial();
  RunSeconds(10 * sdk().loadDelay);
  EXPECT_EQ(Requests("load Interstitial Ad"), 6);
  EXPECT_EQ(loads, std::vector<bool>({false}));
  // Nothing retries any more; a new request loads once and gives up at once.
  ads().LoadInterstitial();
  RunSeconds(10 * sdk().loadDelay);
  EXPECT_EQ(Requests("load Interstitial Ad"), 7);
  EXPECT_EQ(loads, std::vector<bool>({false, false}));
}

TEST_F(AdsTest, TheDriverReadsItsProviderFromTheSettingsResource) {
  const auto dir = test::MakeTempDir("abs");
  std::ofstream(dir / "absSetting.txt") << "1234567|7654321|2|";
  eng::Resources::AddRoot(dir);
  EXPECT_EQ(AdsDriver::inst().adsType, AdsManager::AdsType::YouMi);
  EngineAdsManager* engineAds = EngineAdsManager::inst();
  ASSERT_NE(engineAds, nullptr);
  EXPECT_EQ(engineAds->iosGameID, "1234567");
  EXPECT_EQ(engineAds->androidGameID, "7654321");
  bool called = false;
  engineAds->ShowAd(EngineAdsManager::ZONE_REWARD, [&called] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(engineAds->IsReady(EngineAdsManager::ZONE_REWARD));
  EXPECT_TRUE(log_->HasError("not supported"));
  eng::Resources::ClearExtraRoots();
  std::filesystem::remove_all(dir);
}

TEST_F(AdsTest, WithoutTheSettingsResourceTheEngineServiceTakesItsIdsFromTheGameSettings) {
  GameSettingsValues v;
  v.productName = "Zemlo";
  v.packageName = "com.fernhollow.zemlo";
  v.advertIosGameId = "9000001";
  v.advertAndroidGameId = "9000002";
  GameSettings::Set(v);
  EngineAdsManager* engineAds = EngineAdsManager::inst();
  ASSERT_NE(engineAds, nullptr);
  EXPECT_EQ(engineAds->iosGameID, "9000001");
  EXPECT_EQ(engineAds->androidGameID, "9000002");
}

TEST_F(AdsTest, WithoutTheSettingsResourceTheDriverKeepsAdmob) {
  EXPECT_EQ(AdsDriver::inst().adsType, AdsManager::AdsType::Admob);
  EXPECT_EQ(AdsDriver::inst().ShowInterPerGameTimes, 3);
}

}  // namespace
