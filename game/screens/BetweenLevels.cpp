/*
 * Picks at most one interruption after a won level. Indices start at 0, so 0 to 2 pass freely, and
 * an advert rules out the rating prompt.
 */
#include "game/screens/BetweenLevels.h"

#include "engine/core/Random.h"
#include "game/outside/AdsManager.h"
#include "game/screens/StarManager.h"
#include "game/shell/ProjectEntry.h"

void BetweenLevels::After(int index) {
  if (index < kFreeLevels) return;
  if (eng::Random::value() < kInterstitialRate) {
    AdsManager::inst().ShowIntersAds();
    return;
  }
  const int starLvl = ProjectEntry::Running() ? ProjectEntry::Running()->starLvl : 3;
  if (index >= starLvl) StarManager::inst().ShowStarPanel();
}
