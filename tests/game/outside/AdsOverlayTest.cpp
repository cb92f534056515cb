// The desktop's simulated advert: a full-screen panel over the UI while a video plays, counting
// down, with a skip button that closes a rewarded video without its reward. Writes
// zemlo-shots/ad_overlay.png under the temporary folder for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "game/outside/AdOverlay.h"
#include "game/outside/AdmobAdsHelper.h"
#include "game/outside/AdsManager.h"
#include "game/services/LanguageManager.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/window/UIManager.h"
#include "tests/game/ui/GameUiRoot.h"
#include "tests/support/EngineFixture.h"

namespace {

// Fixture that leaves a rewarded video loaded, so a test can call ShowVedio at once. The AdOverlay
// under test sits on the same object as the helper, which is why the helper is created before the
// overlay is looked up. The wait of loadDelay plus 0.2 s lets the simulated load finish, and the
// last assertion stops a test from running without a video.
class AdsOverlayTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    test::BuildUiShell(720, 1280);
    LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
    AdmobAdsHelper* helper = AdmobAdsHelper::CreateInScene();
    overlay_ = helper->gameObject()->GetComponent<AdOverlay>();
    ASSERT_NE(overlay_, nullptr);
    AdsManager::inst().Init(AdsManager::AdsType::Admob, false, false);
    // Outcomes are kept in arrival order with their video type, so comparing the list catches a
    // second outcome as well as a wrong one.
    AdsManager::inst().OnVedioAdsEvent += [this](const std::string& r, int t) { outcomes_.emplace_back(r, t); };
    RunSeconds(eng::SimulatedAds().loadDelay + 0.2);
    ASSERT_TRUE(AdsManager::inst().IsReadyVideo());
  }
  // A null panel counts as not visible, so this can be asked before a video has been shown.
  // Countdown() has no such check and needs the panel to exist.
  bool Visible() const { return overlay_->panel() != nullptr && overlay_->panel()->activeSelf(); }
  std::string Countdown() const { return overlay_->panel()->FindChild("countdown")->GetComponent<eng::Text>()->text; }

  AdOverlay* overlay_ = nullptr;
  std::vector<std::pair<std::string, int>> outcomes_;
};

TEST_F(AdsOverlayTest, ThePanelCoversTheScreenWhileTheVideoPlaysAndCountsDown) {
  EXPECT_FALSE(Visible());
  ASSERT_TRUE(AdsManager::inst().ShowVedio(0));
  RunFrames(2);
  ASSERT_TRUE(Visible());
  EXPECT_EQ(Countdown(), "3");
  // The highest sibling index puts the panel after the other children of the UI root; a lower one
  // would let a later sibling draw over it.
  EXPECT_EQ(overlay_->panel()->transform()->GetSiblingIndex(), UIManager::inst().root->childCount() - 1);
  EXPECT_TRUE(overlay_->panel()->FindChild("btn_skip")->activeSelf());
  RunSeconds(1.5);
  // About 1.53 s have passed by now. A count that starts at 3 and rounds up gives 3 - 1.53 = 1.47,
  // shown as 2.
  EXPECT_EQ(Countdown(), "2");

  auto renderer = eng::SdlRenderer::Offscreen(720, 1280);
  ASSERT_NE(renderer, nullptr);
  // White is chosen for contrast: a pixel the panel fails to cover would read r = 1, far above the
  // 0.2 limit checked on the captured frame.
  renderer->BeginFrame(eng::Color{1, 1, 1, 1});
  eng::UIRenderer::Render(*renderer);
  renderer->EndFrame();
  const auto dir = std::filesystem::temp_directory_path() / "zemlo-shots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(eng::SaveScreenshot(*renderer, dir / "ad_overlay.png"));
  eng::Texture frame;
  ASSERT_TRUE(renderer->ReadPixels(frame));
  EXPECT_LT(frame.GetPixel(20, 1200).r, 0.2f);  // covered: the white backdrop does not show

  // Together with the 1.5 s above this runs past the end of the video, so the panel has to close
  // by itself.
  RunSeconds(2);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(outcomes_, (std::vector<std::pair<std::string, int>>{{"finished", 0}}));
}

TEST_F(AdsOverlayTest, TheSkipButtonClosesTheVideoWithoutTheReward) {
  ASSERT_TRUE(AdsManager::inst().ShowVedio(1));
  RunFrames(2);
  ASSERT_TRUE(Visible());
  overlay_->panel()->FindChild("btn_skip")->GetComponent<KelButton>()->onClick.Invoke();
  RunFrames(2);
  EXPECT_FALSE(Visible());
  // A skip is reported after a grace period counted in frames, not at the close, so the outcome is
  // compared after this longer wait.
  RunSeconds(2);
  EXPECT_EQ(outcomes_, (std::vector<std::pair<std::string, int>>{{"skip", 1}}));
}

}  // namespace
