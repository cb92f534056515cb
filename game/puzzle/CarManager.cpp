/*
 * Finds the car templates and spawns a level's cars from them. Init has to run first; SpawnLevel
 * then turns each record into a pooled car through its size and id key. After that useCars follows
 * the record order, with null where a template is missing, so its indexes match the level's.
 */
#include "game/puzzle/CarManager.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/shell/GameObjectPoolManager.h"

std::string CarManager::PoolKey(int size, int id) { return "car_" + LevelRules::GetKey(size, id); }

void CarManager::Init(eng::Transform* newParent, KelGame* newGame) {
  parent = newParent;
  game = newGame;
  // A later call still switches the parent and the game, but does not load the templates again.
  if (isInit) return;
  isInit = true;
  carSources.clear();
  LoadTemplates(2);
  LoadTemplates(3);
}

void CarManager::LoadTemplates(int size) {
  // Ids must run from 1 without a gap: with 1, 2 and 4 present, loading stops at 3 and 4 is not
  // found.
  for (int id = 1;; ++id) {
    auto prefab = eng::Resources::Load<eng::Prefab>(LevelRules::TemplatePath(size, id));
    if (!prefab || !prefab->root()) return;
    carSources.emplace_back(LevelRules::GetKey(size, id), prefab->root());
    // carSources holds bare root pointers, so the prefab is kept here to keep them valid.
    prefabs.push_back(std::move(prefab));
  }
}

eng::GameObject* CarManager::GetSource(const std::string& key) const {
  for (const auto& [k, go] : carSources)
    if (k == key) return go;
  return nullptr;
}

Car* CarManager::GetCar(int size, int id) {
  eng::GameObject* source = GetSource(LevelRules::GetKey(size, id));
  if (!source) return nullptr;
  eng::GameObject* go = GameObjectPoolManager::inst()->GetGameObjectFromPool(source, PoolKey(size, id), parent.get());
  Car* car = go ? go->GetComponent<Car>() : nullptr;
  if (!car) return nullptr;
  // Null when the game is not a ZemloGame; Car tests tGame before using it.
  car->tGame = dynamic_cast<ZemloGame*>(game.get());
  car->game = game;
  car->levelIndex = -1;
  // A car listed twice would be returned to the pool twice.
  for (const auto& c : useCars)
    if (c.get() == car) return car;
  useCars.emplace_back(car);
  return car;
}

bool CarManager::IsMainCar(const Car* car) const {
  return car && LevelRules::IsMainCar(car->size, car->id);
}

Car* CarManager::GetMainCar() const {
  for (const auto& c : useCars)
    if (IsMainCar(c.get())) return c.get();
  return nullptr;
}

Car* CarManager::GetGameCarByIndex(int ind) const {
  if (ind < 0 || ind >= static_cast<int>(useCars.size())) return nullptr;
  return useCars[static_cast<std::size_t>(ind)].get();
}

void CarManager::ReturnPools() {
  // The pool key is rebuilt from the car's own size and id, so these must still match what GetCar
  // was asked for.
  for (const auto& c : useCars)
    if (c) GameObjectPoolManager::inst()->ReturnGameObjectPool(c->gameObject(), PoolKey(c->size, c->id));
  useCars.clear();
}

void CarManager::SpawnLevel(const CarDataList& level) {
  ReturnPools();
  for (std::size_t i = 0; i < level.list.size(); ++i) {
    const CarData& record = level.list[i];
    Car* car = GetCar(record.size, record.id);
    if (!car) {
      eng::Log::Error("no car template for look " + LevelRules::GetKey(record) + " (car " + std::to_string(i) + ")");
      useCars.emplace_back(nullptr);  // keeps the numbering of the stored solution
      continue;
    }
    car->Load(&record);
    // Set after GetCar, which resets it to -1.
    car->levelIndex = static_cast<int>(i);
  }
}
