#pragma once
// Plain (non-scene) objects parked by the name of their type and reused first-in first-out. New ones
// come from the type's default constructor. String-keyed and type-keyed calls share one key space.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/TypeName.h"
#include "game/shell/SingerObject.h"

class ObjectPoolManager : public SingerObject<ObjectPoolManager> {
 public:
  template <class T>
  std::shared_ptr<T> GetFromPool() {
    const std::string key = eng::TypeName<T>();
    if (key.empty()) return nullptr;
    std::shared_ptr<void> head = TakeHead(key, typeid(T));
    std::shared_ptr<T> obj = head ? std::static_pointer_cast<T>(head) : std::make_shared<T>();
    AddUsed(key, obj, typeid(T));
    return obj;
  }
  template <class T>
  void ReturnPool(const std::shared_ptr<T>& obj) {
    if (!obj) return;
    Park(eng::TypeName<T>(), obj, typeid(T));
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

  int ParkedCount(const std::string& key) const;
  int UsedCount(const std::string& key) const;
  bool HasKey(const std::string& key) const { return pools.count(key) != 0; }

 private:
  struct Entry {
    std::shared_ptr<void> obj;
    std::type_index type;
  };
  void Ensure(const std::string& key);
  // The head of the key's queue when it is a T (taken off the queue); a head of another type is
  // dropped and null returned, as is null for an empty queue.
  std::shared_ptr<void> TakeHead(const std::string& key, std::type_index type);
  void AddUsed(const std::string& key, std::shared_ptr<void> obj, std::type_index type);
  void Park(const std::string& key, std::shared_ptr<void> obj, std::type_index type);

  std::map<std::string, std::deque<Entry>> pools;
  std::map<std::string, std::vector<Entry>> useds;
};
