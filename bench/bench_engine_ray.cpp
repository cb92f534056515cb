// The query a car drag makes on every pointer move: a ray among the 16 boxes of a full board, some
// of them turned. Counts heap allocations made inside the timed loop (a counting operator new);
// the query must make none, and the benchmark reports an error when it does.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// All out of line: once inlined, g++ 12 takes malloc/free behind a replaced new/delete pair for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return ::operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kBoxes = 16;

struct Ray {
  glm::vec2 origin;
  glm::vec2 direction;
  float distance;
};

void BM_Raycast16Boxes(benchmark::State& state) {
  eng::ResetProcessState();
  eng::Log::SetDefaultSinkEnabled(false);
  eng::Engine engine;
  // A 6 x 6 board of unit cells centred on the origin, with 16 cars of 2 or 3 cells; every fourth
  // one turned a little, as a car is while it shakes.
  auto* board = eng::GameObject::Create("board");
  for (int i = 0; i < kBoxes; ++i) {
    auto* car = eng::GameObject::Create("car" + std::to_string(i), board->transform());
    car->SetLayer(eng::Layers::Car);
    const bool horizontal = i % 2 == 0;
    const float length = i % 3 == 0 ? 3.f : 2.f;
    car->transform()->SetLocalPosition(
        {-2.5f + static_cast<float>(i % 6), -2.5f + static_cast<float>(i / 3) * 0.9f, 0});
    if (i % 4 == 0) car->transform()->SetLocalEulerAngles({0, 0, 7.f});
    auto* box = car->AddComponent<eng::BoxCollider2D>();
    box->SetSize(horizontal ? glm::vec2{length * 0.9f, 0.9f} : glm::vec2{0.9f, length * 0.9f});
  }
  engine.Frame(0);
  if (eng::Physics2D::activeColliderCount() != kBoxes) {
    state.SkipWithError("the boxes did not register");
    return;
  }

  // Probes as a drag makes them: from a car's edge along its axis, both ways, short and unbounded.
  std::vector<Ray> rays;
  for (int i = 0; i < 64; ++i) {
    const float x = -3.f + static_cast<float>(i % 13) * 0.5f;
    const float y = -3.f + static_cast<float>(i % 11) * 0.6f;
    const glm::vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    rays.push_back({{x, y}, dirs[i % 4], i % 2 == 0 ? 2.5f : 1e9f});
  }

  std::size_t next = 0;
  long long hits = 0;
  const long long before = g_allocations.load();
  for (auto _ : state) {
    const Ray& r = rays[next];
    next = (next + 1) % rays.size();
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(r.origin, r.direction, r.distance, 1u << eng::Layers::Car);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  const long long allocations = g_allocations.load() - before;
  state.counters["allocs_per_query"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
  if (allocations != 0)
    state.SkipWithError(("ray queries allocated " + std::to_string(allocations) + " times").c_str());
}
BENCHMARK(BM_Raycast16Boxes);

}  // namespace

BENCHMARK_MAIN();
