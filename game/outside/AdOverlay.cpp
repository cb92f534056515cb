/*
 * Shows a panel over the UI while the simulated ad SDK is playing a full-screen advert. LateUpdate
 * asks the SDK for its state each frame and shows, updates or hides the panel to match.
 * EnsurePanel loads the panel when it is first needed and keeps its parts for later frames. The
 * skip button calls the SDK and leaves the panel alone, which is hidden once the SDK reports no
 * advert.
 */
#include "game/outside/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdsSdk.h"
#include "engine/ui/Text.h"
#include "game/outside/AdmobAdsHelper.h"
#include "game/services/AssetsManager.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/window/UIManager.h"

ENG_REGISTER_COMPONENT(AdOverlay)

bool AdOverlay::EnsurePanel() {
  if (panel_) return true;
  // A failed load is remembered so that the resource is not requested again every frame; a missing
  // UI root is not, and is looked for again.
  if (failed_) return false;
  eng::GameObject* root = UIManager::inst().root.get();
  if (root == nullptr) return false;  // no UI: the SDK's log lines are all there is
  eng::GameObject* go = AssetsManager::inst().LoadObject("UI/AdOverlay", true, root->transform());
  if (go == nullptr) {
    failed_ = true;
    return false;
  }
  panel_ = go;
  eng::GameObject* count = go->FindChild("countdown");
  countdown_ = count ? count->GetComponent<eng::Text>() : nullptr;
  skip_ = go->FindChild("btn_skip");
  if (KelButton* b = skip_ ? skip_->GetComponent<KelButton>() : nullptr)
    b->OnClick = [](eng::GameObject*) { eng::SimulatedAds().SkipRewarded(); };
  return true;
}

void AdOverlay::LateUpdate() {
  eng::SimulatedAdsSdk& sim = eng::SimulatedAds();
  // Comparing addresses tells whether the simulated SDK is the one in use; if not, both flags stay
  // false and the panel is hidden.
  const bool simulated = &eng::Ads() == &sim;
  const bool rewarded = simulated && sim.IsShowing(AdmobAdsHelper::kRewardedName);
  const bool inter = simulated && sim.IsShowing(AdmobAdsHelper::kInterstitialName);
  if (!rewarded && !inter) {
    if (panel_ && panel_->activeSelf()) panel_->SetActive(false);
    return;
  }
  if (!EnsurePanel()) return;
  if (!panel_->activeSelf()) panel_->SetActive(true);
  panel_->transform()->SetAsLastSibling();  // above windows, messages and the input overlay
  const float left = sim.PlayLeft(rewarded ? AdmobAdsHelper::kRewardedName : AdmobAdsHelper::kInterstitialName);
  // Rounded up, so 4.2 s left shows 5 and 0 appears only when no time is left.
  if (eng::Text* t = countdown_.get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
  // Set each frame because the same panel serves both kinds of advert.
  if (skip_) skip_->SetActive(rewarded);
}
