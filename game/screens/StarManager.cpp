/*
 * Keeps the rating prompt's flags in step with the store: Init reads the stored answer,
 * SetNoShowAny writes it and ResetStar clears it. Init must come before ShowStarPanel, which needs
 * starUI.
 */
#include "game/screens/StarManager.h"

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/screens/StarUI.h"

void StarManager::Init(bool _hasShare, StarUI* _startUI, float _showRate) {
  hasShare = _hasShare;
  starUI = _startUI;
  showRate = _showRate;
  isNoShow = isShowed = eng::Engine::Get().store().GetInt(cacheKeyIsNoShowed, 0) == 1;
}

void StarManager::ShowStarPanel() {
  const float r = eng::Random::value();
  if (r > showRate || isShowed) return;
  if (StarUI* ui = starUI.get()) ui->Show();
}

void StarManager::SetNoShowAny() {
  isNoShow = isShowed = true;
  // Without hasShare the answer holds in memory only, until the next Init.
  if (hasShare) eng::Engine::Get().store().SetInt(cacheKeyIsNoShowed, 1);
}

void StarManager::ResetStar() {
  eng::Engine::Get().store().SetInt(cacheKeyIsNoShowed, 0);
  isNoShow = isShowed = false;
}
