/*
 * Recycles scene objects by key: pools holds the parked ones and useds the ones handed out. A get
 * takes the oldest live parked object, or else copies the source, and records it as used; a return
 * parks it again and deactivates it. The bulk calls park or destroy everything under a key.
 * SetActive can run component callbacks that destroy objects or call back into the pool, which is
 * why liveness is tested again after it and lists are copied before loops that call it.
 */
#include "game/shell/GameObjectPoolManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

ENG_REGISTER_COMPONENT(GameObjectPoolManager)

namespace {
bool Live(const eng::Object* o) { return o != nullptr && !o->destroyed(); }
}  // namespace

// Indexing creates missing entries in both maps. ReturnAllObjes and CleanAllObjs test only pools
// for the key, so the two maps have to gain keys together.
void GameObjectPoolManager::Ensure(const std::string& key) {
  pools[key];
  useds[key];
}

// Compares by address. Parking an object twice would let two later gets hand the same object to
// different callers.
bool GameObjectPoolManager::Queued(const std::string& key, const eng::GameObject* obj) const {
  auto it = pools.find(key);
  if (it == pools.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [obj](const auto& r) { return r.get() == obj; });
}

eng::GameObject* GameObjectPoolManager::GetGameObjectFromPool(eng::GameObject* source, const std::string& key,
                                                              eng::Transform* parent) {
  if (key.empty()) {
    eng::Log::Error("key == null");
    if (!Live(source)) return nullptr;
    if (Live(parent)) return eng::Instantiate(source, parent);
    return eng::Instantiate(source, nullptr);
  }
  Ensure(key);
  auto& queue = pools[key];
  // Parked objects destroyed elsewhere read as null: drop them and look at the next one.
  while (!queue.empty()) {
    eng::Ref<eng::GameObject> head = queue.front();
    queue.pop_front();
    eng::GameObject* go = head.get();
    if (!Live(go)) continue;
    // If activation throws, the caller gets null, not the next parked object or a fresh copy.
    try {
      go->SetActive(true);
    } catch (const std::exception& e) {
      eng::Log::Exception(std::string("pool ") + key + ": " + e.what());
      return nullptr;
    }
    if (!Live(go)) continue;  // its own OnEnable may have destroyed it
    useds[key].push_back(go);
    return go;
  }
  // The source matters only once the queue has run out; a parked object is handed out even when
  // source is null.
  if (!Live(source)) {
    eng::Log::Error("sources is null");
    return nullptr;
  }
  eng::GameObject* copy = eng::Instantiate(source, Live(parent) ? parent : nullptr);
  if (copy == nullptr) return nullptr;
  copy->SetActive(true);
  useds[key].push_back(copy);
  return copy;
}

// The object need not have come from this pool: a live object returned under a non-empty key
// becomes available to later gets. It is parked and taken off the used list before SetActive, so a
// disable callback already finds it parked.
void GameObjectPoolManager::ReturnGameObjectPool(eng::GameObject* obj, const std::string& key) {
  if (!Live(obj)) return;
  if (key.empty()) {
    eng::Log::Error("key == null");
    return;
  }
  Ensure(key);
  if (!Queued(key, obj)) pools[key].push_back(obj);
  auto& used = useds[key];
  used.erase(std::remove_if(used.begin(), used.end(), [obj](const auto& r) { return r.get() == obj; }), used.end());
  obj->SetActive(false);
}

// Differs from GetGameObjectFromPool in that a dead source gives null even when parked objects are
// waiting, nothing is logged, and an exception from activation reaches the caller.
eng::GameObject* GameObjectPoolManager::GetFromPoolTyped(eng::GameObject* source, const std::string& key) {
  if (!Live(source)) return nullptr;
  if (key.empty()) return nullptr;
  Ensure(key);
  auto& queue = pools[key];
  while (!queue.empty()) {
    eng::GameObject* go = queue.front().get();
    queue.pop_front();
    if (!Live(go)) continue;
    go->SetActive(true);
    if (!Live(go)) continue;
    useds[key].push_back(go);
    return go;
  }
  eng::GameObject* copy = eng::Instantiate(source, nullptr);
  if (copy == nullptr) return nullptr;
  copy->SetActive(true);
  useds[key].push_back(copy);
  return copy;
}

void GameObjectPoolManager::ReturnPoolTyped(eng::GameObject* obj, const std::string& key) {
  if (!Live(obj)) return;
  ReturnGameObjectPool(obj, key);
}

void GameObjectPoolManager::ReturnAllObjes(const std::string& key) {
  if (key.empty()) {
    eng::Log::Error("key == null");
    return;
  }
  if (pools.count(key) == 0) return;
  // Copy first: deactivating runs OnDisable, which may itself return objects to this key.
  const std::vector<eng::Ref<eng::GameObject>> used = useds[key];
  for (const auto& r : used) {
    eng::GameObject* go = r.get();
    // An earlier object's OnDisable may already have returned this one, so it must not be parked
    // again.
    if (!Live(go) || Queued(key, go)) continue;
    pools[key].push_back(go);
    go->SetActive(false);
  }
  useds[key].clear();
}

void GameObjectPoolManager::CleanAllObjs(const std::string& key) {
  if (key.empty()) {
    eng::Log::Error("key == null");
    return;
  }
  if (pools.count(key) == 0) return;
  const std::vector<eng::Ref<eng::GameObject>> used = useds[key];
  for (const auto& r : used) {
    eng::GameObject* go = r.get();
    if (!Live(go)) continue;
    go->SetActive(false);
    eng::Destroy(go);
  }
  // Taken only after the loop above, so that it includes objects which a disable callback parked
  // during that loop.
  std::deque<eng::Ref<eng::GameObject>> parked = std::move(pools[key]);
  for (const auto& r : parked)
    if (eng::GameObject* go = r.get(); Live(go)) eng::Destroy(go);
  // Dropping both entries makes HasKey false and both counts 0 until the key is used again.
  pools.erase(key);
  useds.erase(key);
}

int GameObjectPoolManager::ParkedCount(const std::string& key) const {
  auto it = pools.find(key);
  return it == pools.end() ? 0 : static_cast<int>(it->second.size());
}

// Counts entries, not live objects: one destroyed elsewhere stays in the list until ReturnAllObjes
// or CleanAllObjs empties it.
int GameObjectPoolManager::UsedCount(const std::string& key) const {
  auto it = useds.find(key);
  return it == useds.end() ? 0 : static_cast<int>(it->second.size());
}
