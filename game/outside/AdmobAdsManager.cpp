/*
 * Turns the rewarded and interstitial hooks of AdmobAdsHelper into queued events and hands them to
 * subscribers from Update. Init must run first, since it connects both the hooks and the per-frame
 * call. The earn and close handlers share isEarn and isClosedVideo to settle on one outcome
 * whichever comes first. The load handlers share curReloadTimes and retryLeft with Update, which
 * counts down to the next rewarded request.
 */
#include "game/outside/AdmobAdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/AdsSdk.h"
#include "game/outside/AdmobAdsHelper.h"

void AdmobAdsManager::Init(const std::string&, int reloadMax) {
  reloadMaxTimes = reloadMax;
  curReloadTimes = 0;
  retryLeft = 0;
  AdmobAdsHelper::Init();
  // The hooks are static and capture this, so the manager has to outlive them.
  AdmobAdsHelper::OnRewardOpenEvent = [this] { HandleRewardedAdOpening(); };
  AdmobAdsHelper::OnRewardCloseEvent = [this] { HandleRewardedAdClosed(); };
  AdmobAdsHelper::OnRewardLoadedEvent = [this] { HandleRewardedAdLoaded(); };
  AdmobAdsHelper::OnRewardAdFailedToLoadEvent = [this](const std::string& r) { HandleRewardedAdFailedToLoad(r); };
  AdmobAdsHelper::OnRewardAdEarnEvent = [this] { HandleRewardAdEarnEvent(); };
  AdmobAdsHelper::OnInterAdFailedToLoadEvent = [this](const std::string& r) { HandleInterAdFailedToLoad(r); };
  AdmobAdsHelper::OnInterAdLoadedEvent = [this] { HandleInterAdLoaded(); };
  AdmobAdsHelper::DoUpdate = [this] { Update(); };
  eng::Ads().SetiOSAppPauseOnBackground(true);
  isSdkInit = true;
}

bool AdmobAdsManager::IsReadyVideo(const std::string&) { return AdmobAdsHelper::IsReadyVideo(); }
void AdmobAdsManager::RequestBanner() { AdmobAdsHelper::RequestBanner(); }
void AdmobAdsManager::HideBanner() { AdmobAdsHelper::HideBanner(); }
void AdmobAdsManager::RequestInterstitial() { AdmobAdsHelper::RequestInterstitial(); }
void AdmobAdsManager::ShowInterstitial() { AdmobAdsHelper::ShowInterstitial(); }
void AdmobAdsManager::CreateAndLoadRewardedAd(const std::string& placementId, bool reloadCall) {
  AdmobAdsHelper::CreateAndLoadRewardedAd(placementId, reloadCall);
}

bool AdmobAdsManager::ShowRewardedAd(int type) {
  // Stored before the call because Update passes on the videoType current at delivery, not the one
  // at queueing time.
  videoType = type;
  return AdmobAdsHelper::ShowRewardedAd(type);
}

std::vector<std::string> AdmobAdsManager::CreateAdRequest() const { return {"SIMULATOR"}; }

void AdmobAdsManager::addCallBack(const AdEvent& event, bool param) {
  // An event without subscribers is dropped here, so a later subscriber does not receive it.
  if (event.empty()) return;
  callBackList.push_back({param, event});
}

void AdmobAdsManager::HandleRewardedAdOpening() {
  getItem = false;
  addCallBack(OnVideoShow, true);
}

void AdmobAdsManager::HandleRewardedAdFailedToShow() { addCallBack(OnVideoShow, false); }

void AdmobAdsManager::HandleRewardAdEarnEvent() {
  // If a close is already waiting, clearing isClosedVideo stops Update from also reporting "no
  // reward"; otherwise isEarn keeps the later close silent.
  if (isClosedVideo)
    isClosedVideo = false;
  else
    isEarn = true;
  addCallBack(OnVideoClose, true);
}

void AdmobAdsManager::HandleRewardedAdClosed() {
  if (isEarn) {
    isEarn = false;
  } else {
    // The reward may still be on its way: wait for it before reporting a close without one.
    curVideoEarnTime = 0;
    isClosedVideo = true;
  }
}

void AdmobAdsManager::HandleRewardedAdLoaded() {
  curReloadTimes = 0;
  retryLeft = 0;
  isClosedVideo = false;
  isEarn = false;
  addCallBack(OnVideoLoad, true);
}

void AdmobAdsManager::HandleRewardedAdFailedToLoad(const std::string&) {
  addCallBack(OnVideoLoad, false);
  // With a limit of 2, the first two failures in a row schedule a retry and the third does not.
  if (reloadMaxTimes >= 0 && curReloadTimes >= reloadMaxTimes) return;
  // A network that failed once is asked again later, each time a little later than before, so a
  // player who lost the connection for a moment gets videos back without restarting the game.
  const float delay = kFirstRetrySeconds * std::pow(2.0f, static_cast<float>(std::min(curReloadTimes, 10)));
  ++curReloadTimes;
  // Earlier failures of 0 to 4 give 2, 4, 8, 16 and 32 seconds; 5 gives 64, cut to 60.
  retryLeft = std::min(delay, kMaxRetrySeconds);
}

void AdmobAdsManager::HandleInterAdLoaded() { addCallBack(OnInterstitialLoad, true); }

void AdmobAdsManager::HandleInterAdFailedToLoad(const std::string&) {
  // With the default limit of 5, the first five failures request again at once and queue nothing;
  // the sixth queues a false.
  if (curReloadTimesInter >= reloadMaxTimesInter) {
    addCallBack(OnInterstitialLoad, false);
    return;
  }
  ++curReloadTimesInter;
  AdmobAdsHelper::RequestInterstitial();
}

void AdmobAdsManager::callSkipVideo() { addCallBack(OnVideoClose, false); }

void AdmobAdsManager::Update() {
  if (isClosedVideo) {
    // Counts updates, not real time: the default limit of 1.0 is reached after about 50 of them.
    curVideoEarnTime += 0.02f;
    if (videoEarnTime <= curVideoEarnTime) {
      isClosedVideo = false;
      addCallBack(OnVideoClose, false);
    }
  }
  if (retryLeft > 0) {
    retryLeft -= eng::Time::unscaledDeltaTime();
    if (retryLeft <= 0) {
      // Cleared before the request, so a failure reported from inside that call can set a new
      // delay without losing it.
      retryLeft = 0;
      AdmobAdsHelper::CreateAndLoadRewardedAd();
    }
  }
  // Entries queued by a subscriber are delivered in the same pass.
  for (std::size_t i = 0; i < callBackList.size(); ++i) {
    // Indexing and copying the entry keep the loop valid when a subscriber queues more and the
    // vector reallocates.
    cbu = callBackList[i];
    cbu.call.Invoke(cbu.param, videoType);
  }
  if (!callBackList.empty()) callBackList.clear();
}
