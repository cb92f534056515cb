#pragma once
// One facade for every advert the game shows: banner, interstitial and rewarded video. Screens talk
// to this class only; it picks the provider by AdsType, and only Admob is wired (AdmobAdsManager).
// Rewarded-video outcomes reach OnVedioAdsEvent subscribers during a frame update:
//   "finished" (reward earned) or "skip" (closed without reward), with the type given to ShowVedio.
#include <string>
#include <vector>

#include "game/shell/SingerObject.h"
#include "game/shell/UtilsEvent.h"

class AdsManager : public SingerObject<AdsManager> {
 public:
  enum class AdsType : int { Admob = 0, Ads = 1, YouMi = 2, Vungle = 3 };
  // Display titles, one per AdsType, for tooling; nothing at run time reads them.
  static const std::vector<std::string> adsTypeNames;

  AdsType adsTyp = AdsType::Admob;
  Multicast<const std::string&> OnBannerEvent;     // declared, never raised
  Multicast<const std::string&> OnIntersAdsEvent;  // declared, never raised
  Multicast<const std::string&, int> OnVedioAdsEvent;
  bool isLoadVedioFirst = true;
  std::vector<bool> isInits = std::vector<bool>(5, false);
  bool isChildren = false;
  bool isTest = false;

  // Initialises one provider once. A type outside isInits is refused with an error line.
  void Init(AdsType type, bool isChildren, bool isTest);

  void ShowBanner();
  void HideBanner();
  void LoadInterstitial();
  void ShowIntersAds();
  // The same for one provider: initialises it, runs the call, and leaves adsTyp as it was.
  void ShowBanner(AdsType type);
  void HideBanner(AdsType type);
  void LoadInterstitial(AdsType type);
  void ShowIntersAds(AdsType type);

  void LoadVedio(bool isReload);
  // Whether a rewarded video is loaded (Admob only). zoneId is not used.
  bool IsReadyVideo(const std::string& zoneId = "");
  // False when no video could be shown (nothing is shown, no outcome follows); true when one plays.
  bool ShowVedio(int type, const std::string& zoneId = "");

 private:
  void OnFinshAdsVedio(int t);
  void OnSkipAdsVedio(int t);
  void OnFailAdsEvent(int t);
};
