// Dragging a car on the shipped puzzle screen: the whole game started headless on a 720 x 1280
// screen, a 16-car 6x6 level opened on the puzzle screen (its cars spawned by the screen from the
// car templates, as deep in the UI tree as in play), and then:
//   Step   one drag step of a car (axis filter, ray probe against the other cars, bounds check and
//          move), back and forth against the car beside it; reports the heap allocations per step,
//          which must stay at zero;
//   Frame  one engine frame while a finger drags that car: a pointer move through the event
//          system (rays against the UI, the drag handler, the drag step), then every component's
//          update; reports the allocations per frame.
// Counters: cars on the board and how many transforms sit above the dragged car.
// Resources come from ZEMLO_RESOURCES when set, else from the source tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/GameBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/CarMoveController.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/screens/Zemlo_GameWindow.h"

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

constexpr int kScreenW = 720;
constexpr int kScreenH = 1280;

// A full 6x6 board of 16 cars (x from the left, y from the top; a car's body trails behind its
// anchor). The last car, in the top row, slides between the car on its left and the wall:
//    1  2  2  .  15 15
//    1  .  3  4  5  5
//    0  0  3  4  .  6
//    7  8  9  9  9  6
//    7  8 10 10 11 12
//   13 13 14 14 11 12
CarDataList BusyLevel() {
  CarDataList level;
  level.wh = 6;
  auto car = [&](int size, int x, int y, int id, int dir) {
    level.list.push_back({static_cast<std::int8_t>(size), {static_cast<float>(x), static_cast<float>(y)},
                           static_cast<std::int16_t>(id), static_cast<std::int8_t>(dir)});
  };
  car(2, 1, 2, 1, 1);
  car(2, 0, 1, 2, 3);
  car(2, 1, 0, 8, 0);
  car(2, 2, 1, 3, 2);
  car(2, 3, 2, 6, 3);
  car(2, 5, 1, 4, 1);
  car(2, 5, 2, 5, 2);
  car(2, 0, 3, 7, 2);
  car(2, 1, 4, 6, 3);
  car(3, 4, 3, 4, 1);
  car(2, 3, 4, 7, 1);
  car(2, 4, 5, 3, 3);
  car(2, 5, 4, 2, 2);
  car(2, 1, 5, 8, 1);
  car(2, 2, 5, 4, 0);
  car(2, 5, 0, 5, 1);
  return level;
}

// The game on the puzzle screen with the busy level in play; `error` says why when it is not.
class PuzzleScreen {
 public:
  PuzzleScreen() {
    if (!game_.Start("bench-drag", kScreenW, kScreenH)) {
      error = game_.error;
      return;
    }
    Run(2);
    auto& cps = ModelManager::inst().cps;
    cps.push_back(BusyLevel());
    const int index = static_cast<int>(cps.size()) - 1;
    Zemlo_GameWindow* win = Zemlo_GameWindow::inst();
    if (win == nullptr) {
      error = "no puzzle screen";
      return;
    }
    win->ShowCp(index);
    Run(90);  // the screen's slide and the buttons' intro
    game = win->game.get();
    if (game == nullptr || game->status != KelGame::GameStatus::Gaming || game->curCpIndex != index) {
      error = "the busy level is not in play";
      return;
    }
    cars = 0;
    for (int i = 0; i < 16; ++i)
      if (Car* c = CarManager::inst().GetGameCarByIndex(i); c && c->gameObject()->activeInHierarchy()) ++cars;
    car = CarManager::inst().GetGameCarByIndex(15);
    if (cars != 16 || car == nullptr || car->MoveController() == nullptr) {
      error = "the busy level's cars are not all on the board";
      return;
    }
    for (eng::Transform* t = car->transform()->parent(); t != nullptr; t = t->parent()) ++depth;
    canvas = eng::Canvas::RootOf(car->gameObject());
    if (canvas == nullptr) error = "the car is on no canvas";
  }

  void Run(int frames) { game_.Run(frames); }
  glm::vec2 CarOnScreen() const { return canvas->WorldToScreenPoint(car->transform()->position()); }

  std::string error;
  ZemloGame* game = nullptr;
  Car* car = nullptr;
  eng::Canvas* canvas = nullptr;
  int cars = 0;
  int depth = 0;

 private:
  bench::HeadlessGame game_;
};

void Report(benchmark::State& state, const PuzzleScreen& ps, long allocs, long steps, const char* per) {
  state.counters["cars"] = ps.cars;
  state.counters["car_depth"] = ps.depth;
  state.counters[per] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
}

void BM_DragStep(benchmark::State& state) {
  PuzzleScreen ps;
  if (!ps.error.empty()) {
    state.SkipWithError(ps.error.c_str());
    return;
  }
  CarMoveController* mc = ps.car->MoveController();
  float d = -7.0f;  // left into the free cell, then back to the wall
  long allocs = 0;
  long steps = 0;
  for (auto _ : state) {
    const long before = g_allocs.load(std::memory_order_relaxed);
    mc->DragStepUI({d, 0});
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++steps;
    d = -d;
  }
  mc->OnDragEnd(ps.car->gameObject(), {0, 0});
  Report(state, ps, allocs, steps, "allocs_per_step");
}
BENCHMARK(BM_DragStep);

// A finger on the car, moving 6 pixels a frame left and right over a stroke of 20 moves.
void BM_DragFrame(benchmark::State& state) {
  PuzzleScreen ps;
  if (!ps.error.empty()) {
    state.SkipWithError(ps.error.c_str());
    return;
  }
  const glm::vec2 from = ps.CarOnScreen();
  glm::vec2 at = from;
  eng::Input::PushPointer({0, eng::PointerPhase::Down, at});
  ps.Run(1);
  // Past the drag threshold before the timing starts, so every timed frame drags.
  for (int i = 0; i < 2; ++i) {
    at.x -= 6.0f;
    eng::Input::PushPointer({0, eng::PointerPhase::Move, at});
    ps.Run(1);
  }
  constexpr int kStroke = 20;
  int move = 2;
  float dir = -1;
  // Half a minute of dragging before the timing starts: what the screen loads once (the frames of
  // its animations, the first time each is played) is loaded by then.
  for (int i = 0; i < 1800; ++i) {
    at.x += dir * 6.0f;
    if (++move == kStroke) {
      move = 0;
      dir = -dir;
    }
    eng::Input::PushPointer({0, eng::PointerPhase::Move, at});
    ps.Run(1);
  }
  long allocs = 0;
  long frames = 0;
  const float x0 = ps.car->transform()->localPosition().x;
  float travel = 0;
  for (auto _ : state) {
    at.x += dir * 6.0f;
    if (++move == kStroke) {
      move = 0;
      dir = -dir;
    }
    const long before = g_allocs.load(std::memory_order_relaxed);
    eng::Input::PushPointer({0, eng::PointerPhase::Move, at});
    ps.Run(1);
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++frames;
    travel = std::max(travel, std::abs(ps.car->transform()->localPosition().x - x0));
  }
  eng::Input::PushPointer({0, eng::PointerPhase::Up, at});
  ps.Run(1);
  if (ps.game->status != KelGame::GameStatus::Gaming) {
    state.SkipWithError("the level ended during the run");
    return;
  }
  if (travel <= 0) {
    state.SkipWithError("the finger did not move the car");
    return;
  }
  state.counters["car_travel"] = travel;
  Report(state, ps, allocs, frames, "allocs_per_frame");
}
BENCHMARK(BM_DragFrame)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
