#pragma once
// Loads the car templates once (resource "car/car_{size}_{id}", ids counted from 1 up to the first
// one missing), hands out cars from the object pool keyed "car_{size}_{id}", keeps the cars of the
// level on show in spawn order, and gives them back to the pool when the level is reset.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/shell/SingerObject.h"

namespace eng {
class Prefab;
}
class Car;
class KelGame;
struct CarDataList;

class CarManager : public SingerObject<CarManager> {
 public:
  eng::Ref<eng::Transform> parent;
  // Templates in the order they were loaded (size 2 first, then size 3, ids rising), by key "2_1".
  std::vector<std::pair<std::string, eng::GameObject*>> carSources;

  void Init(eng::Transform* parent, KelGame* game);
  eng::GameObject* GetSource(const std::string& key) const;
  Car* GetCar(int size, int id);
  bool IsMainCar(const Car* car) const;
  Car* GetMainCar() const;
  Car* GetGameCarByIndex(int ind) const;
  void ReturnPools();
  int UseCarCount() const { return static_cast<int>(useCars.size()); }

  // Spawning a level: every car back to the pool, then one car per record, in record order, so that
  // GetGameCarByIndex(i) is the car of record i. A record whose look has no template gets no car
  // (an error line names it) and later records keep their numbers.
  void SpawnLevel(const CarDataList& level);

  static std::string PoolKey(int size, int id);

 private:
  void LoadTemplates(int size);

  bool isInit = false;
  eng::Ref<KelGame> game;
  std::vector<eng::Ref<Car>> useCars;
  std::vector<std::shared_ptr<eng::Prefab>> prefabs;  // keeps the templates alive
};
