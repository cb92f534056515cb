/*
 * Pools shared objects by key, with their type erased but recorded beside them. TakeHead removes a
 * parked object without listing it as used, which is left to AddUsed; Park moves an object back.
 * Objects are matched by address.
 */
#include "game/shell/ObjectPoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"

void ObjectPoolManager::Ensure(const std::string& key) {
  pools[key];
  useds[key];
}

// Null stands for both an empty queue and a head of another type. The entries behind a mismatched
// head are not tried in the same call.
std::shared_ptr<void> ObjectPoolManager::TakeHead(const std::string& key, std::type_index type) {
  Ensure(key);
  auto& queue = pools[key];
  if (queue.empty()) return nullptr;
  Entry head = queue.front();
  queue.pop_front();
  if (head.type != type) return nullptr;  // a head of the wrong type is dropped
  return head.obj;
}

// Does not create the pools entry that ReturnAllObjes looks for, so the key must also have passed
// through TakeHead or Park.
void ObjectPoolManager::AddUsed(const std::string& key, std::shared_ptr<void> obj, std::type_index type) {
  useds[key].push_back(Entry{std::move(obj), type});
}

void ObjectPoolManager::Park(const std::string& key, std::shared_ptr<void> obj, std::type_index type) {
  if (key.empty()) return;
  Ensure(key);
  auto& queue = pools[key];
  const void* raw = obj.get();
  // A repeated return keeps a single entry, so one object cannot be handed out twice.
  if (std::none_of(queue.begin(), queue.end(), [raw](const Entry& e) { return e.obj.get() == raw; }))
    queue.push_back(Entry{obj, type});
  auto& used = useds[key];
  used.erase(std::remove_if(used.begin(), used.end(), [raw](const Entry& e) { return e.obj.get() == raw; }),
             used.end());
}

void ObjectPoolManager::ReturnAllObjes(const std::string& key) {
  if (key.empty()) {
    eng::Log::Error("key == null");
    return;
  }
  if (pools.count(key) == 0) return;
  auto& queue = pools[key];
  for (const Entry& e : useds[key]) {
    // Empty pointers are not parked and vanish when the used list is cleared.
    if (!e.obj) continue;
    const void* raw = e.obj.get();
    if (std::none_of(queue.begin(), queue.end(), [raw](const Entry& q) { return q.obj.get() == raw; }))
      queue.push_back(e);
  }
  useds[key].clear();
}

void ObjectPoolManager::CleanAllObjs(const std::string& key) {
  if (key.empty()) {
    eng::Log::Error("key == null");
    return;
  }
  // Erasing releases only the pool's shares: an object still held by a caller lives on until that
  // holder lets go.
  pools.erase(key);
  useds.erase(key);
}

int ObjectPoolManager::ParkedCount(const std::string& key) const {
  auto it = pools.find(key);
  return it == pools.end() ? 0 : static_cast<int>(it->second.size());
}

int ObjectPoolManager::UsedCount(const std::string& key) const {
  auto it = useds.find(key);
  return it == useds.end() ? 0 : static_cast<int>(it->second.size());
}
