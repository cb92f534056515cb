/*
 * Stands in for a video-ad service by creating one persistent component on demand, filling in its
 * game ids and answering show requests with an error line. The held reference is shared through
 * Instance() and dropped on a process reset, after which inst() builds a new object.
 */
#include "game/outside/EngineAdsManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/services/AssetsManager.h"
#include "game/services/UtilsTableData.h"
#include "game/shell/GameSettings.h"

ENG_REGISTER_COMPONENT(EngineAdsManager)

namespace {
eng::Ref<EngineAdsManager>& Instance() {
  static eng::Ref<EngineAdsManager> instance;
  return instance;
}
// The comma expression registers the reset during static initialisation; the bool exists just to
// give it a place to run.
[[maybe_unused]] const bool registeredReset = (eng::RegisterProcessReset([] { Instance().Reset(); }), true);

void NotSupported() {
  eng::Log::Error("Failed to show ad: the engine's ad service is not supported on the current build platform");
}
}  // namespace

void EngineAdsManager::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("iosGameID", iosGameID);
  v("androidGameID", androidGameID);
  v("enableTestMode", enableTestMode);
}

EngineAdsManager* EngineAdsManager::inst() {
  if (EngineAdsManager* held = Instance().get()) return held;
  // Callers have to handle null: without a running engine no object is created.
  if (eng::Engine::Current() == nullptr) {
    eng::Log::Error("EngineAdsManager: no engine is running");
    return nullptr;
  }
  eng::GameObject* go = eng::GameObject::Create("EngineAdsManager");
  go->DontDestroyOnLoad();
  EngineAdsManager* m = go->AddComponent<EngineAdsManager>();
  Instance() = m;
  m->iosGameID = GameSettings::values().advertIosGameId;
  m->androidGameID = GameSettings::values().advertAndroidGameId;
  const std::vector<int> ids = UtilsTableData::GetIntListFromString(AssetsManager::inst().LoadText("absSetting", ""));
  // Both ids are replaced together or not at all. Numbers 12, 34, 0 give "12" and "34"; a single
  // number leaves the settings values.
  if (ids.size() > 1) {
    m->iosGameID = std::to_string(ids[0]);
    m->androidGameID = std::to_string(ids[1]);
  }
  return m;
}

void EngineAdsManager::Start() {
  eng::Log::Warning("The engine's ad service is not supported on the current build platform");
}

// The overloads taking handlers drop them uncalled, so a caller must not wait for one.
void EngineAdsManager::ShowAd() { NotSupported(); }
void EngineAdsManager::ShowAd(const std::string&) { NotSupported(); }
void EngineAdsManager::ShowAd(const std::string&, Handler) { NotSupported(); }
void EngineAdsManager::ShowAd(const std::string&, Handler, Handler) { NotSupported(); }
void EngineAdsManager::ShowAd(const std::string&, Handler, Handler, Handler) { NotSupported(); }
void EngineAdsManager::ShowAd(const std::string&, Handler, Handler, Handler, Handler) { NotSupported(); }
