#pragma once
// Scene host of the three Admob placements ("Banner Ad", "Interstitial Ad", "Rewarded Ad", objects
// under "AdmobAds"). Its receivers are what the SDK's placement events call; each relays to one
// assignable hook. Everything but the receivers and the two preload switches is static.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class AdmobAdsHelper : public eng::Component {
 public:
  using Hook = std::function<void()>;
  using ReasonHook = std::function<void(const std::string& reason)>;

  static inline const char* kBannerName = "Banner Ad";
  static inline const char* kInterstitialName = "Interstitial Ad";
  static inline const char* kRewardedName = "Rewarded Ad";

  bool hasReward = true;
  bool hasInterAd = false;

  // Placement names found in the SDK before the first frame (empty: none).
  static inline std::string bannerView;
  static inline std::string interstitial;
  static inline std::string rewardedAd;
  static inline bool isInit = false;
  static inline bool isLoadVideo = false;
  static inline Hook DoUpdate;
  static inline Hook OnRewardOpenEvent;
  static inline Hook OnRewardCloseEvent;
  static inline Hook OnRewardLoadedEvent;
  static inline ReasonHook OnRewardAdFailedToLoadEvent;
  static inline Hook OnRewardAdEarnEvent;
  static inline ReasonHook OnInterAdFailedToLoadEvent;
  static inline Hook OnInterAdCloseEvent;
  static inline Hook OnInterAdLoadedEvent;

  static void Init();
  static void RequestBanner();
  static void HideBanner();
  static void RequestInterstitial();
  static void ShowInterstitial();
  static bool IsReadyVideo();
  static void CreateAndLoadRewardedAd(const std::string& placementId = "", bool reloadCall = false);
  // False when the SDK has no video to show (nothing plays, no outcome follows).
  static bool ShowRewardedAd(int videoType);

  // The scene object "AdmobAds" with its three placement children and this component, made when
  // the scene has none (the desktop and test scenes carry no ad objects). Returns the helper.
  static AdmobAdsHelper* CreateInScene();
  static AdmobAdsHelper* instance();

  // Receivers bound to the SDK's placement events.
  void OnBannerAdFailedToLoad(const std::string& reason);
  void OnInterpolateAdFailedToLoad(const std::string& reason);
  void OnInterpolateLoaded();
  void OnInterpolateClose();
  void OnRewardAdEarn();
  void OnRewardAdFailedToLoad(const std::string& reason);
  void OnRewardLoaded();
  void OnRewardClose();
  void OnRewardOpen();

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
