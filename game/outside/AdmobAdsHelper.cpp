/*
 * Connects three ad placements (banner, interstitial, rewarded video) to the game's hooks. Awake
 * leads to Init, which detaches the placement objects, keeps them across scene loads and
 * initialises the SDK; Start then looks up the placements, binds their events and makes the first
 * loads. From there the SDK's events drive the receivers at the end, which log, keep isLoadVideo
 * up to date and call whatever hooks are set; closing an interstitial or a video also requests the
 * next one. Placement names, load state and hooks are static, so they outlive any single helper.
 */
#include "game/outside/AdmobAdsHelper.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdsSdk.h"
#include "game/outside/AdOverlay.h"

ENG_REGISTER_COMPONENT(AdmobAdsHelper)

namespace {

// Built on first use, so it does not depend on the order in which static objects are set up.
eng::Ref<AdmobAdsHelper>& Instance() {
  static eng::Ref<AdmobAdsHelper> instance;
  return instance;
}

// Runs while static objects are initialised; the comma expression only gives the constant a value.
// A new static member of the helper needs a line here too, or its value carries over a process
// reset.
[[maybe_unused]] const bool registeredReset = (eng::RegisterProcessReset([] {
                                                 Instance().Reset();
                                                 AdmobAdsHelper::bannerView.clear();
                                                 AdmobAdsHelper::interstitial.clear();
                                                 AdmobAdsHelper::rewardedAd.clear();
                                                 AdmobAdsHelper::isInit = false;
                                                 AdmobAdsHelper::isLoadVideo = false;
                                                 AdmobAdsHelper::DoUpdate = nullptr;
                                                 AdmobAdsHelper::OnRewardOpenEvent = nullptr;
                                                 AdmobAdsHelper::OnRewardCloseEvent = nullptr;
                                                 AdmobAdsHelper::OnRewardLoadedEvent = nullptr;
                                                 AdmobAdsHelper::OnRewardAdFailedToLoadEvent = nullptr;
                                                 AdmobAdsHelper::OnRewardAdEarnEvent = nullptr;
                                                 AdmobAdsHelper::OnInterAdFailedToLoadEvent = nullptr;
                                                 AdmobAdsHelper::OnInterAdCloseEvent = nullptr;
                                                 AdmobAdsHelper::OnInterAdLoadedEvent = nullptr;
                                               }),
                                               true);

constexpr const char* kRoot = "AdmobAds";

// "AdmobAds/<name>" in the scene; null when either step is missing.
eng::GameObject* FindAdObject(const std::string& name) {
  eng::GameObject* root = eng::GameObject::Find(kRoot, true);
  if (root == nullptr) return nullptr;
  if (eng::GameObject* child = root->FindChild(name)) return child;
  // Already detached by an earlier Init of another helper.
  return eng::GameObject::Find(name, true);
}

// Keeps an exception from an SDK call out of the game's code: it is logged under `what` and the
// caller carries on. Nothing is returned, so f has to leave its result in a captured variable.
template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string(what) + ": " + e.what());
  } catch (...) {
    eng::Log::Error(std::string(what) + ": unknown error");
  }
}

void Call(const AdmobAdsHelper::Hook& hook) {
  if (hook) hook();
}
void Call(const AdmobAdsHelper::ReasonHook& hook, const std::string& reason) {
  if (hook) hook(reason);
}

}  // namespace

void AdmobAdsHelper::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("hasReward", hasReward);
  v("hasInterAd", hasInterAd);
}

AdmobAdsHelper* AdmobAdsHelper::instance() { return Instance().get(); }

// Repeated calls give the same helper. The placement children are created only together with a new
// root; an existing root keeps what it has, and just the helper and the AdOverlay are added when
// absent.
AdmobAdsHelper* AdmobAdsHelper::CreateInScene() {
  if (AdmobAdsHelper* h = instance()) return h;
  eng::GameObject* root = eng::GameObject::Find(kRoot, true);
  if (root == nullptr) {
    root = eng::GameObject::Create(kRoot);
    for (const char* name : {kBannerName, kInterstitialName, kRewardedName})
      eng::GameObject::Create(name, root->transform());
  }
  AdmobAdsHelper* h = root->GetComponent<AdmobAdsHelper>();
  if (h == nullptr) h = root->AddComponent<AdmobAdsHelper>();
  if (root->GetComponent<AdOverlay>() == nullptr) root->AddComponent<AdOverlay>();
  Instance() = h;
  return h;
}

void AdmobAdsHelper::Awake() {
  // The first helper to wake becomes the shared one; a later one leaves it in place.
  if (!Instance()) Instance() = this;
  if (gameObject()->parent() == nullptr) gameObject()->DontDestroyOnLoad();
  Init();
}

void AdmobAdsHelper::OnDestroy() {
  // A second helper being destroyed must not cut off the one in use.
  if (Instance().get() == this) Instance().Reset();
}

void AdmobAdsHelper::Init() {
  if (isInit) return;
  // The placements' objects live for the whole run, outside whatever scene is loaded. A missing
  // object ends the walk: the ones after it stay where they are.
  for (const char* name : {kBannerName, kInterstitialName, kRewardedName}) {
    eng::GameObject* go = FindAdObject(name);
    if (go == nullptr) break;
    // Once detached it is no longer a child of the root, so FindAdObject reaches it only through
    // its second search, by bare name.
    go->transform()->SetParent(nullptr);
    go->DontDestroyOnLoad();
  }
  // Set even when the walk stopped early, so neither the walk nor the SDK's initialisation is
  // repeated until a process reset clears the flag.
  isInit = true;
  eng::Ads().Initialize([] {});
}

void AdmobAdsHelper::Start() {
  isLoadVideo = false;
  eng::AdsSdk& sdk = eng::Ads();
  // An empty name means the SDK has no such placement; the request, show and hide methods below
  // test for it and then leave the SDK alone.
  bannerView = sdk.HasPlacement(kBannerName) ? kBannerName : "";
  interstitial = sdk.HasPlacement(kInterstitialName) ? kInterstitialName : "";
  rewardedAd = sdk.HasPlacement(kRewardedName) ? kRewardedName : "";

  // The placements' events, bound to this object's receivers.
  eng::Ref<AdmobAdsHelper> self(this);
  // The callbacks hold a reference and test it, so an event that arrives after this component is
  // gone does nothing.
  if (!bannerView.empty()) {
    eng::AdPlacementEvents e;
    e.onFailedToLoad = [self](const std::string& r) {
      if (self) self->OnBannerAdFailedToLoad(r);
    };
    sdk.SetEvents(bannerView, std::move(e));
  }
  if (!interstitial.empty()) {
    eng::AdPlacementEvents e;
    e.onFailedToLoad = [self](const std::string& r) {
      if (self) self->OnInterpolateAdFailedToLoad(r);
    };
    e.onLoaded = [self] {
      if (self) self->OnInterpolateLoaded();
    };
    e.onClosed = [self] {
      if (self) self->OnInterpolateClose();
    };
    sdk.SetEvents(interstitial, std::move(e));
  }
  if (!rewardedAd.empty()) {
    eng::AdPlacementEvents e;
    e.onFailedToLoad = [self](const std::string& r) {
      if (self) self->OnRewardAdFailedToLoad(r);
    };
    e.onLoaded = [self] {
      if (self) self->OnRewardLoaded();
    };
    e.onOpened = [self] {
      if (self) self->OnRewardOpen();
    };
    e.onEarned = [self] {
      if (self) self->OnRewardAdEarn();
    };
    e.onClosed = [self] {
      if (self) self->OnRewardClose();
    };
    sdk.SetEvents(rewardedAd, std::move(e));
  }

  // Requested only after SetEvents, so a result that comes back at once already finds its
  // receivers.
  if (hasReward && !rewardedAd.empty()) sdk.Load(rewardedAd);
  if (hasInterAd && !interstitial.empty()) sdk.Load(interstitial);
}

void AdmobAdsHelper::Update() { Call(DoUpdate); }

void AdmobAdsHelper::RequestBanner() {
  if (!bannerView.empty()) eng::Ads().Load(bannerView);
}

void AdmobAdsHelper::HideBanner() {
  if (bannerView.empty()) return;
  // bannerView keeps its name, so RequestBanner can still ask for the placement afterwards.
  Guarded("HideBanner", [] { eng::Ads().Destroy(bannerView); });
}

void AdmobAdsHelper::RequestInterstitial() {
  if (!interstitial.empty()) eng::Ads().Load(interstitial);
}

void AdmobAdsHelper::ShowInterstitial() {
  if (interstitial.empty()) return;
  Guarded("ShowInterstitial", [] {
    if (eng::Ads().IsLoaded(interstitial)) eng::Ads().Show(interstitial);
  });
}

// Follows the load events instead of asking the SDK: showing a video does not clear it, but
// closing one, a failed load or a new request does.
bool AdmobAdsHelper::IsReadyVideo() { return isLoadVideo; }

void AdmobAdsHelper::CreateAndLoadRewardedAd(const std::string&, bool) {
  if (rewardedAd.empty()) return;
  // Cleared before Load: if the SDK reports success during the call, the true set by
  // OnRewardLoaded has to stand.
  isLoadVideo = false;
  eng::Ads().Load(rewardedAd);
}

// True means Show was called and returned without throwing, not that a reward was earned, which
// OnRewardAdEarnEvent tells. False covers a missing placement, a video not loaded yet and an
// exception. The argument is not used.
bool AdmobAdsHelper::ShowRewardedAd(int) {
  if (rewardedAd.empty()) return false;
  bool shown = false;
  Guarded("ShowRewardedAd", [&shown] {
    if (!eng::Ads().IsLoaded(rewardedAd)) return;
    eng::Ads().Show(rewardedAd);
    shown = true;
  });
  return shown;
}

void AdmobAdsHelper::OnBannerAdFailedToLoad(const std::string& reason) {
  eng::Log::Error("Banner ad failed to load: " + reason);
}

void AdmobAdsHelper::OnInterpolateAdFailedToLoad(const std::string& reason) {
  eng::Log::Error("Interpolate ad failed to load: " + reason);
  Call(OnInterAdFailedToLoadEvent, reason);
}

void AdmobAdsHelper::OnInterpolateLoaded() {
  eng::Log::Info("Interpolate ad loaded");
  Call(OnInterAdLoadedEvent);
}

void AdmobAdsHelper::OnInterpolateClose() {
  eng::Log::Info("Interpolate ad close");
  // Asked for before the hook, so the handler runs with the next request already made.
  if (!interstitial.empty()) eng::Ads().Load(interstitial);
  Call(OnInterAdCloseEvent);
}

void AdmobAdsHelper::OnRewardAdEarn() {
  eng::Log::Info("Reward ad earn: ");
  Call(OnRewardAdEarnEvent);
}

void AdmobAdsHelper::OnRewardAdFailedToLoad(const std::string& reason) {
  eng::Log::Error("Reward ad failed to load: " + reason);
  // Changed before the hook, so a handler that calls IsReadyVideo sees the new state.
  isLoadVideo = false;
  Call(OnRewardAdFailedToLoadEvent, reason);
}

void AdmobAdsHelper::OnRewardLoaded() {
  eng::Log::Info("Reward ad loaded");
  isLoadVideo = true;
  Call(OnRewardLoadedEvent);
}

void AdmobAdsHelper::OnRewardClose() {
  eng::Log::Info("Reward ad close");
  // The video shown is used up: nothing is ready until the next one has loaded.
  isLoadVideo = false;
  // Comes after the flag is cleared and before the hook, so a load that completes at once already
  // counts as ready in the handler.
  if (!rewardedAd.empty()) eng::Ads().Load(rewardedAd);
  Call(OnRewardCloseEvent);
}

void AdmobAdsHelper::OnRewardOpen() { Call(OnRewardOpenEvent); }
