/*
 * Routes advert calls to the provider selected in adsTyp; Admob is the one value that leads to a
 * provider object. Init subscribes to that provider's close event, and the private On... methods
 * pass the outcome on to OnVedioAdsEvent. The overloads that take a type go through WithType,
 * which selects and initialises that provider for a single call.
 */
#include "game/outside/AdsManager.h"

#include "engine/core/Log.h"
#include "game/outside/AdmobAdsHelper.h"
#include "game/outside/AdmobAdsManager.h"

const std::vector<std::string> AdsManager::adsTypeNames = {"Admob", "Engine Ads", "有米", "Vungle"};

void AdsManager::Init(AdsType type, bool children, bool test) {
  const int t = static_cast<int>(type);
  // isInits starts with five flags, so 0 to 4 pass, while -1 or 5 returns before any state
  // changes.
  if (t < 0 || static_cast<std::size_t>(t) >= isInits.size()) {
    eng::Log::Error("AdsManager.Init: ad type " + std::to_string(t) + " is out of range");
    return;
  }
  // A repeated call stops here, before the flags and adsTyp change, so OnVideoClose is subscribed
  // once.
  if (isInits[t]) return;
  // Once raised, the flag stays raised: the false that WithType passes cannot clear it.
  if (!isChildren) isChildren = children;
  if (!isTest) isTest = test;
  adsTyp = type;
  if (type == AdsType::Admob) {
    AdmobAdsManager& admob = AdmobAdsManager::inst();
    // -1: no limit; a failed rewarded-video load is tried again with a growing delay.
    admob.Init("", -1);
    admob.OnVideoClose += AdmobAdsManager::AdEvent::Handler::Bind(this, 1, [this](bool rewarded, int videoType) {
      if (rewarded)
        OnFinshAdsVedio(videoType);
      else
        OnSkipAdsVedio(videoType);
    });
  }
  isInits[t] = true;
}

void AdsManager::ShowBanner() {
  if (adsTyp == AdsType::Admob) AdmobAdsManager::inst().RequestBanner();
}

void AdsManager::HideBanner() {
  if (adsTyp == AdsType::Admob) AdmobAdsManager::inst().HideBanner();
}

void AdsManager::LoadInterstitial() {
  if (adsTyp == AdsType::Admob) AdmobAdsManager::inst().RequestInterstitial();
}

void AdsManager::ShowIntersAds() {
  if (adsTyp == AdsType::Admob) AdmobAdsManager::inst().ShowInterstitial();
}

namespace {
template <class F>
void WithType(AdsManager& m, AdsManager::AdsType type, F&& f) {
  const AdsManager::AdsType before = m.adsTyp;
  // Set here as well as in Init, because Init returns early for a provider that is already
  // initialised and would leave adsTyp on the old one.
  m.adsTyp = type;
  m.Init(type, false, false);
  f();
  // Put back after the call, since both the line above and a first Init move adsTyp.
  m.adsTyp = before;
}
}  // namespace

void AdsManager::ShowBanner(AdsType type) {
  WithType(*this, type, [this] { ShowBanner(); });
}
void AdsManager::HideBanner(AdsType type) {
  WithType(*this, type, [this] { HideBanner(); });
}
void AdsManager::LoadInterstitial(AdsType type) {
  WithType(*this, type, [this] { LoadInterstitial(); });
}
void AdsManager::ShowIntersAds(AdsType type) {
  WithType(*this, type, [this] { ShowIntersAds(); });
}

void AdsManager::LoadVedio(bool) {}

bool AdsManager::IsReadyVideo(const std::string&) {
  if (adsTyp != AdsType::Admob) return false;
  return AdmobAdsManager::inst().IsReadyVideo();
}

bool AdsManager::ShowVedio(int type, const std::string&) {
  if (adsTyp != AdsType::Admob) return true;
  AdmobAdsManager& admob = AdmobAdsManager::inst();
  // Without a loaded video the request ends here, and the type is not handed to the provider.
  if (!admob.IsReadyVideo()) return false;
  return admob.ShowRewardedAd(type);
}

void AdsManager::OnFinshAdsVedio(int t) { UtilsEvent::Excute(OnVedioAdsEvent, "finished", t); }
void AdsManager::OnSkipAdsVedio(int t) { UtilsEvent::Excute(OnVedioAdsEvent, "skip", t); }
void AdsManager::OnFailAdsEvent(int t) { UtilsEvent::Excute(OnVedioAdsEvent, "fail", t); }
