// One drag step of a car on a full 6x6 board: axis filter, ray probe against the other cars,
// bounds check and move. Reports the heap allocations per step, which must stay at zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarMoveController.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/Zemlo_TipManager.h"

namespace {
std::atomic<long> g_allocs{0};
}

// Counting replacements of the global allocator. g++ cannot see that new and delete are both
// replaced here, and warns that free() meets memory from operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// A car like the templates: anchor cell at the origin, body trailing to the left, collider on it.
Car* MakeCar(ZemloGame* game, eng::Transform* parent, int size, int id, int x, int y, int dir) {
  eng::GameObject* go = eng::GameObject::Create("car", parent);
  go->SetLayer(eng::Layers::Car);
  const float c = 125.0f / 1.12f;
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->SetOffset({-(size - 1) * c / 2, 0});
  box->SetSize({size * c, c});
  Car* car = go->AddComponent<Car>();
  car->tGame = game;
  car->game = game;
  CarData record{size, {static_cast<float>(x), static_cast<float>(y)}, id, dir};
  car->Load(&record);
  return car;
}

void BM_DragStep(benchmark::State& state) {
  eng::ResetProcessState();
  auto engine = std::make_unique<eng::Engine>();
  eng::GameObject* root = eng::GameObject::Create("game");
  auto* game = root->AddComponent<ZemloGame>();
  game->gridManager = eng::GameObject::Create("grid", root->transform())->AddComponent<GridManager>();
  game->tipManager = root->AddComponent<Zemlo_TipManager>();
  eng::GameObject* cars = eng::GameObject::Create("cars", root->transform());
  game->tempTf = eng::GameObject::Create("tempTf", cars->transform())->transform();
  game->lb = eng::GameObject::Create("lb", cars->transform())->transform();
  game->tr = eng::GameObject::Create("tr", cars->transform())->transform();
  game->gameElementParent.emplace_back(cars);
  game->gridManager->SetWHSize(6);
  game->lb->SetLocalPosition({-250, -250, 0});
  game->tr->SetLocalPosition({250, 250, 0});
  // A busy board: the dragged car shares its row with a blocker and is surrounded by others.
  Car* dragged = MakeCar(game, cars->transform(), 2, 1, 1, 2, 1);
  MakeCar(game, cars->transform(), 3, 1, 4, 3, 3);
  MakeCar(game, cars->transform(), 2, 2, 2, 0, 0);
  MakeCar(game, cars->transform(), 2, 3, 0, 4, 2);
  MakeCar(game, cars->transform(), 3, 2, 5, 5, 0);
  MakeCar(game, cars->transform(), 2, 4, 0, 1, 0);
  MakeCar(game, cars->transform(), 3, 3, 2, 5, 3);
  game->StartGame();
  CarMoveController* mc = dragged->MoveController();
  float d = 7.0f;
  long allocs = 0;
  long steps = 0;
  for (auto _ : state) {
    const long before = g_allocs.load(std::memory_order_relaxed);
    mc->DragStepUI({d, 0});
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++steps;
    d = -d;  // back and forth against the truck in column 4
  }
  state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
  mc->OnDragEnd(dragged->gameObject(), {0, 0});
  engine.reset();
  eng::ResetProcessState();
}
BENCHMARK(BM_DragStep);

}  // namespace

BENCHMARK_MAIN();
