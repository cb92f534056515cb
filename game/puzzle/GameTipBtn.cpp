/*
 * Each Fresh reads the Money1 balance anew and sets both badges, so it must be called again after
 * the balance or free state changes.
 */
#include "game/puzzle/GameTipBtn.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/MoneyManager.h"

ENG_REGISTER_COMPONENT(GameTipBtn)

void GameTipBtn::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("count", count);
  v("video", video);
}

void GameTipBtn::Fresh(bool free) {
  const bool hasCoin = MoneyManager::inst().GetMoney(MoneyManager::MoneyType::Money1) > 0;
  if (count) count->SetActive(!free && hasCoin);
  if (video) video->SetActive(!free && !hasCoin);
}
