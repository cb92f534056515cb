#pragma once
// A small driver over AdsManager: reads the provider from the settings resource "absSetting" and
// shows an interstitial only on every ShowInterPerGameTimes-th request.
#include "game/outside/AdsManager.h"
#include "game/shell/SingerObject.h"

class AdsDriver : public SingerObject<AdsDriver> {
 public:
  enum class RewardType : int { None = 0, Double = 1, Revive = 2 };

  static inline RewardType rewardId = RewardType::None;
  AdsManager::AdsType adsType = AdsManager::AdsType::Admob;
  int ShowInterPerGameTimes = 3;
  int curInterTimes = 0;

  AdsDriver();
  void Init(bool isChild, bool isTest);
  void ShowIntersAds(AdsManager::AdsType adType);
};
