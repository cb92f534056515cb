/*
 * Picks the provider from the third number of the settings text, keeping Admob when there are
 * fewer, and forwards to AdsManager.
 */
#include "game/outside/AdsDriver.h"

#include "game/services/AssetsManager.h"
#include "game/services/UtilsTableData.h"

AdsDriver::AdsDriver() {
  ShowInterPerGameTimes = 3;
  const std::string text = AssetsManager::inst().LoadText("absSetting", "");
  if (text.empty()) return;
  const std::vector<int> list = UtilsTableData::GetIntListFromString(text);
  if (list.size() > 2) adsType = static_cast<AdsManager::AdsType>(list[2]);
}

void AdsDriver::Init(bool isChild, bool isTest) { AdsManager::inst().Init(adsType, isChild, isTest); }

void AdsDriver::ShowIntersAds(AdsManager::AdsType adType) {
  ++curInterTimes;
  // With the limit at 3, calls one and two return here; the third shows and restarts the count.
  if (curInterTimes < ShowInterPerGameTimes) return;
  AdsManager::inst().ShowIntersAds(adType);
  curInterTimes = 0;
}
