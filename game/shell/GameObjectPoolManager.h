#pragma once
// Scene objects parked by string key and handed out again first-in first-out, without any reset: a
// reused object comes back as it was returned (parent, position, state), only active again.
// The <T> forms key by the bare type name (eng::TypeName of T; "Car" for a class outside namespaces).
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "game/shell/SingerMonoObject.h"

class GameObjectPoolManager : public SingerMonoObject<GameObjectPoolManager> {
 public:
  // A parked object of key, or a fresh active copy of source (under parent when it is live). An
  // empty key logs "key == null" and gives an untracked copy; no parked object and no source logs
  // "sources is null" and gives null.
  eng::GameObject* GetGameObjectFromPool(eng::GameObject* source, const std::string& key,
                                         eng::Transform* parent = nullptr);
  void ReturnGameObjectPool(eng::GameObject* obj, const std::string& key);

  template <class T>
  T* GetFromPool(T* sources) {
    eng::GameObject* go = GetFromPoolTyped(sources ? sources->gameObject() : nullptr, eng::TypeName<T>());
    return go ? go->GetComponent<T>() : nullptr;
  }
  template <class T>
  void ReturnPool(T* obj) {
    ReturnPoolTyped(obj ? obj->gameObject() : nullptr, eng::TypeName<T>());
  }

  void ReturnAllObjes(const std::string& key);
  void CleanAllObjs(const std::string& key);
  template <class T>
  void ReturnAllObjes() {
    ReturnAllObjes(eng::TypeName<T>());
  }
  template <class T>
  void CleanAllObjs() {
    CleanAllObjs(eng::TypeName<T>());
  }

  // Inspection for tests and the state dump.
  int ParkedCount(const std::string& key) const;
  int UsedCount(const std::string& key) const;
  bool HasKey(const std::string& key) const { return pools.count(key) != 0; }

 private:
  eng::GameObject* GetFromPoolTyped(eng::GameObject* source, const std::string& key);
  void ReturnPoolTyped(eng::GameObject* obj, const std::string& key);
  void Ensure(const std::string& key);
  bool Queued(const std::string& key, const eng::GameObject* obj) const;

  std::map<std::string, std::deque<eng::Ref<eng::GameObject>>> pools;
  std::map<std::string, std::vector<eng::Ref<eng::GameObject>>> useds;
};
