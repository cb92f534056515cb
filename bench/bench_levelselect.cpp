// Scrolling the level select: the whole game started headless on a 720 x 1280 screen, the level
// select opened from the menu's start button, then one frame of scrolling per iteration: the grid of
// every level under its RectMask2D viewport moves, the engine runs a frame (input, events, layout,
// scroll view), and, in the rendering variants, the UI is drawn into the headless backend's
// offscreen renderer. Two ways of moving:
//   Step  the content's anchored position swept a fixed step per frame, top to bottom and back;
//   Drag  pointer strokes through the event system (down, moves, up, the other way next), so the
//         scroll view's own drag, inertia and value-changed path runs.
//   Idle  frames with no input at all: what the screen costs while the player only looks.
// Each runs at least 2 s, so a render run sweeps a good part of the list.
// Counters: draw calls, graphics drawn and graphics culled by the viewport clip (last frame).
// Resources come from ZEMLO_RESOURCES when set, else from the source tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/support/GameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRenderer.h"
#include "game/puzzle/ModelManager.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/screens/Zemlo_MainWindow.h"

namespace {

constexpr int kScreenW = 720;
constexpr int kScreenH = 1280;
// Levels stored as passed before the start: passed, new and locked cells all on the way.
constexpr int kPassed = 60;
// Content moved per frame: 1200 design units a second, a brisk swipe.
constexpr float kStep = 20.0f;
// Pointer moves per drag stroke before the release.
constexpr int kStrokeMoves = 30;

// The game on the level select; `error` says why when it did not get there.
class LevelSelect {
 public:
  LevelSelect() {
    const bool started = game_.Start("bench-levelselect", kScreenW, kScreenH, [](eng::Engine& engine) {
      std::string record;
      for (int i = 0; i < 1000; ++i) record += i < kPassed ? "1|" : "0|";
      engine.store().SetString("Zemlo_record", record);
    });
    if (!started) {
      error = game_.error;
      return;
    }
    Run(2);
    Zemlo_MainWindow* menu = Zemlo_MainWindow::inst();
    if (menu == nullptr || !menu->btn_start) {
      error = "no main menu with a start button";
      return;
    }
    eng::GameObject* start = menu->btn_start->gameObject();
    eng::Canvas* canvas = eng::Canvas::RootOf(start);
    if (canvas == nullptr) {
      error = "the start button is on no canvas";
      return;
    }
    const glm::vec2 at = canvas->WorldToScreenPoint(start->transform()->position());
    eng::Input::PushPointer({0, eng::PointerPhase::Down, at});
    Run(1);
    eng::Input::PushPointer({0, eng::PointerPhase::Up, at});
    Run(1);
    Run(36);  // the window's slide
    if (!Zemlo_CPWindow::exists()) {
      error = "the start button did not open the level select";
      return;
    }
    cp = Zemlo_CPWindow::inst();
    if (!cp->isShowing || !cp->sv || !cp->sv->sv || !cp->sv->sv->content) {
      error = "the level select shows no scroll view";
      return;
    }
    scroll = cp->sv->sv.get();
    content = scroll->content.get();
    const float viewH = scroll->viewRect()->rect().height;
    range = content->rect().height - viewH;
    if (range <= kStep) {
      error = "the level grid does not scroll";
      return;
    }
    top = content->anchoredPosition();
  }
  void Run(int frames) { game_.Run(frames); }
  void Frame() { game_.Frame(); }
  void Draw() { game_.Draw(); }
  int levels() const { return static_cast<int>(ModelManager::inst().cps.size()); }
  // The middle of the viewport in screen pixels.
  glm::vec2 ViewCentre() const {
    eng::Canvas* canvas = eng::Canvas::RootOf(scroll->gameObject());
    return canvas->WorldToScreenPoint(scroll->viewRect()->transform()->position());
  }

  std::string error;
  Zemlo_CPWindow* cp = nullptr;
  eng::ScrollRect* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  glm::vec2 top{0, 0};
  float range = 0;

 private:
  bench::HeadlessGame game_;
};

void Report(benchmark::State& state, LevelSelect& ls, bool render) {
  // A stroke that ended as a tap would have opened a level: then the numbers are not of scrolling.
  if (!Zemlo_CPWindow::exists() || !ls.cp->isShowing) {
    state.SkipWithError("the level select was left during the run");
    return;
  }
  state.counters["levels"] = static_cast<double>(ls.levels());
  state.counters["scroll_range"] = static_cast<double>(ls.range);
  if (!render) ls.Draw();  // counts only, after the timed loop
  const auto& stats = eng::UIRenderer::lastStats();
  state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
  state.counters["graphics_drawn"] = static_cast<double>(stats.graphicsDrawn);
  state.counters["graphics_culled"] = static_cast<double>(stats.graphicsCulled);
}

// Frames with no input: nothing moves, so nothing should cost much.
void BM_LevelSelectIdle(benchmark::State& state) {
  const bool render = state.range(0) != 0;
  LevelSelect ls;
  if (!ls.error.empty()) {
    state.SkipWithError(ls.error.c_str());
    return;
  }
  ls.Run(60);  // let the slide-in and any inertia settle
  for (auto _ : state) {
    ls.Frame();
    if (render) ls.Draw();
  }
  Report(state, ls, render);
}
BENCHMARK(BM_LevelSelectIdle)->ArgName("render")->Arg(1)->Arg(0)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// Content swept kStep per frame from the top of the list to the bottom and back.
void BM_LevelSelectStep(benchmark::State& state) {
  const bool render = state.range(0) != 0;
  LevelSelect ls;
  if (!ls.error.empty()) {
    state.SkipWithError(ls.error.c_str());
    return;
  }
  float offset = 0;
  float dir = 1;
  for (auto _ : state) {
    offset += dir * kStep;
    if (offset >= ls.range || offset <= 0) dir = -dir;
    ls.content->SetAnchoredPosition({ls.top.x, ls.top.y + offset});
    ls.Frame();
    if (render) ls.Draw();
  }
  Report(state, ls, render);
}
BENCHMARK(BM_LevelSelectStep)->ArgName("render")->Arg(1)->Arg(0)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// Pointer strokes: down in the viewport, kStrokeMoves moves of kStep pixels, up; the next stroke
// goes the other way, so the list is flung down and back by its inertia as a player does.
void BM_LevelSelectDrag(benchmark::State& state) {
  const bool render = state.range(0) != 0;
  LevelSelect ls;
  if (!ls.error.empty()) {
    state.SkipWithError(ls.error.c_str());
    return;
  }
  const glm::vec2 centre = ls.ViewCentre();
  // Upward strokes (content moves up, later levels come in) start low; downward ones start high.
  const float half = kStep * static_cast<float>(kStrokeMoves) / 2;
  int frame = 0;
  float dir = 1;
  glm::vec2 at = centre;
  float travel = 0;  // furthest the content went down the list
  for (auto _ : state) {
    if (frame == 0) {
      at = {centre.x, centre.y - dir * half};
      eng::Input::PushPointer({0, eng::PointerPhase::Down, at});
    } else if (frame <= kStrokeMoves) {
      at.y += dir * kStep;
      eng::Input::PushPointer({0, eng::PointerPhase::Move, at});
    } else {
      eng::Input::PushPointer({0, eng::PointerPhase::Up, at});
    }
    ls.Frame();
    if (render) ls.Draw();
    travel = std::max(travel, ls.content->anchoredPosition().y - ls.top.y);
    if (++frame > kStrokeMoves + 1) {
      frame = 0;
      dir = -dir;
    }
  }
  eng::Input::PushPointer({0, eng::PointerPhase::Up, at});
  ls.Frame();
  state.counters["max_travel"] = static_cast<double>(travel);
  Report(state, ls, render);
}
BENCHMARK(BM_LevelSelectDrag)->ArgName("render")->Arg(1)->Arg(0)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
