#pragma once
// The Admob provider: drives AdmobAdsHelper's three placements and turns their SDK events into
// queued events, delivered at the next per-frame update (never inside the SDK's call). A rewarded
// video closed before its reward gets a grace period of videoEarnTime, counted in 0.02 steps per
// frame, for the reward to arrive; without it the close is reported as "no reward".
#include <string>
#include <vector>

#include "game/shell/SingerObject.h"
#include "game/shell/UtilsEvent.h"

class AdmobAdsManager : public SingerObject<AdmobAdsManager> {
 public:
  using AdEvent = Multicast<bool, int>;

  // One queued event: its argument and the subscribers it had when it was queued.
  struct AdmobCallBackUtil {
    bool param = false;
    AdEvent call;
  };

  AdEvent OnVideoShow;
  AdEvent OnVideoClose;
  AdEvent OnVideoLoad;
  AdEvent OnBannerLoad;  // declared, never raised
  AdEvent OnInterstitialLoad;
  AdEvent OnInit;  // declared, never raised
  bool getItem = false;
  int videoType = 0;
  std::vector<AdmobCallBackUtil> callBackList;
  bool isInit = false;
  bool isSdkInit = false;
  int reloadMaxTimes = 5;  // below zero: no limit
  int curReloadTimes = 0;  // failed loads in a row; a load that succeeds starts the count again
  int reloadMaxTimesInter = 5;
  int curReloadTimesInter = 0;
  AdmobCallBackUtil cbu;
  float videoEarnTime = 1.0f;
  float curVideoEarnTime = 0;
  bool isClosedVideo = false;
  bool isEarn = false;
  // Placement handles, id and per-platform switches kept for a directly created SDK; unused.
  std::string adUnitId;
  bool enableIos = true;
  bool enableAndroid = false;

  void Init(const std::string& appId, int reloadMaxTimes);
  bool IsReadyVideo(const std::string& zoneId = "");
  void RequestBanner();
  void HideBanner();
  void RequestInterstitial();
  void ShowInterstitial();
  void CreateAndLoadRewardedAd(const std::string& placementId = "", bool reloadCall = false);
  // False when nothing could be shown.
  bool ShowRewardedAd(int videoType);
  // Test-device request settings ("SIMULATOR"); no path uses it.
  std::vector<std::string> CreateAdRequest() const;

  // SDK handlers (assigned to AdmobAdsHelper's hooks by Init).
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow();
  void HandleRewardAdEarnEvent();
  void HandleRewardedAdClosed();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& reason);
  void HandleInterAdLoaded();
  void HandleInterAdFailedToLoad(const std::string& reason);
  void callSkipVideo();

  // Per-frame: the grace period, a pending reload, then the queue.
  void Update();
  // Seconds until the rewarded video is requested again after a failed load (0: none pending).
  float rewardedRetryIn() const { return retryLeft; }

  // A failed rewarded load is tried again after 2 s, then 4, 8, ... up to a minute between tries.
  static constexpr float kFirstRetrySeconds = 2.0f;
  static constexpr float kMaxRetrySeconds = 60.0f;

 private:
  void addCallBack(const AdEvent& event, bool param);
  float retryLeft = 0;
};
