/*
 * Caches the vibration switch of the key-value store: Init must load it before Shake goes by the
 * stored choice, and any stored number but 1 means off.
 */
#include "game/puzzle/ShakeManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "game/shell/GameSettings.h"

std::string ShakeManager::Key() const { return GameSettings::Key("_IsOpenShake"); }

void ShakeManager::Init() { isOpenShake = eng::Engine::Get().store().GetInt(Key(), 1) == 1; }

void ShakeManager::IsOpenShake(bool value) {
  isOpenShake = value;
  eng::Engine::Get().store().SetInt(Key(), value ? 1 : 0);
}

void ShakeManager::Shake() {
  if (isOpenShake) eng::Device().Vibrate(kVibrateMilliseconds);
}
