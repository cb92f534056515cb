// The real start-up fills the advert and rating-prompt slots: the ad objects and the facade for
// Admob, a rewarded video loading by itself, the prompt made and hidden, the manager with the
// entry's starRate and the stored answer.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "game/outside/AdmobAdsHelper.h"
#include "game/outside/AdsManager.h"
#include "game/screens/StarManager.h"
#include "game/screens/StarUI.h"
#include "game/root/ZemloStart.h"
#include "tests/support/EngineFixture.h"
#include "game/ui/window/WindowManager.h"

namespace {

class AdsStartupTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Input::SetScreenSize(720, 1280);
    eng::Resources::SetRoot(test::SourceResources());
  }
};

TEST_F(AdsStartupTest, TheGameStartsItsAdvertsAndRatingPrompt) {
  engine().store().SetInt("isNoShowedStar", 1);  // answered in an earlier run
  ASSERT_TRUE(ZemloStart()) << ::testing::PrintToString(log_->Errors());
  RunFrames(2);

  EXPECT_TRUE(AdsManager::inst().isInits[0]);
  EXPECT_EQ(AdsManager::inst().adsTyp, AdsManager::AdsType::Admob);
  ASSERT_NE(AdmobAdsHelper::instance(), nullptr);
  EXPECT_TRUE(AdmobAdsHelper::instance()->gameObject()->dontDestroyOnLoad());
  // The placements' objects were taken out of "AdmobAds" to live on their own.
  for (const char* name : {"Banner Ad", "Interstitial Ad", "Rewarded Ad"}) {
    eng::GameObject* go = eng::GameObject::Find(name, true);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_EQ(go->parent(), nullptr) << name;
  }
  EXPECT_FALSE(AdsManager::inst().IsReadyVideo());
  RunSeconds(eng::SimulatedAds().loadDelay + 0.2);
  EXPECT_TRUE(AdsManager::inst().IsReadyVideo());

  StarUI* prompt = StarUI::existing();
  ASSERT_NE(prompt, nullptr);
  EXPECT_FALSE(prompt->gameObject()->activeSelf());
  EXPECT_NE(WindowManager::inst().topWindow(), prompt);
  StarManager& stars = StarManager::inst();
  EXPECT_EQ(stars.starUI.get(), prompt);
  EXPECT_FLOAT_EQ(stars.showRate, 0.5f);
  EXPECT_TRUE(stars.hasShare);
  EXPECT_TRUE(stars.isShowed);
  for (int i = 0; i < 20; ++i) stars.ShowStarPanel();
  EXPECT_FALSE(prompt->gameObject()->activeSelf());
}

}  // namespace
