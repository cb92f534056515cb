/*
 * Holds the flags that gate the rating prompt. The start-up step hands Init the prompt and the
 * chance, and Init loads the stored answer into both flags; ShowStarPanel relies on that having
 * happened.
 */
#include "game/screens/StarManager.h"

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/screens/StarUI.h"
#include "game/shell/DevCommands.h"
#include "game/shell/StartupSteps.h"
#include "game/shell/ZemloEntry.h"

ZEMLO_STARTUP_STEP(StartupStep::StarManager, [](ProjectEntry& entry) {
  auto* zemlo = dynamic_cast<ZemloEntry*>(&entry);
  StarManager::inst().Init(true, StarUI::inst(), zemlo ? zemlo->starRate : 0.5f);
})

ZEMLO_DEV_COMMAND("reset-star", [](std::ostream& out) {
  auto& store = eng::Engine::Get().store();
  const int before = store.GetInt(StarManager::cacheKeyIsNoShowed, 0);
  StarManager::inst().ResetStar();
  out << "reset-star: " << StarManager::cacheKeyIsNoShowed << " " << before << " -> "
      << store.GetInt(StarManager::cacheKeyIsNoShowed, 0) << " (the rating prompt may show again)\n";
  return 0;
})

void StarManager::Init(bool _hasShare, StarUI* _startUI, float _showRate) {
  hasShare = _hasShare;
  starUI = _startUI;
  showRate = _showRate;
  isNoShow = isShowed = eng::Engine::Get().store().GetInt(cacheKeyIsNoShowed, 0) == 1;
}

void StarManager::ShowStarPanel() {
  const float r = eng::Random::value();
  // A draw above showRate stops here: at 0.3, a draw of 0.25 goes on and 0.31 does not. isShowed
  // is set by StarUI::DoShow as well as by an answer.
  if (r > showRate || isShowed) return;
  if (StarUI* ui = starUI.get()) ui->Show();
}

void StarManager::SetNoShowAny() {
  isNoShow = isShowed = true;
  // Without hasShare the answer stays in memory only, and the next Init goes by the stored value
  // again.
  if (hasShare) eng::Engine::Get().store().SetInt(cacheKeyIsNoShowed, 1);
}

void StarManager::ResetStar() {
  eng::Engine::Get().store().SetInt(cacheKeyIsNoShowed, 0);
  isNoShow = isShowed = false;
}
