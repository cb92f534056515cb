// Software-rendered frames of the game's screens beside their floor, in one run: the whole game
// started headless on a 720 x 1280 screen (bench/support/GameBench.h), each screen brought up and
// left to settle, then one frame drawn per iteration into the headless backend's offscreen renderer
// (clear, the UI, the end of the frame), as a player's frame is drawn:
//   Floor        one full-screen 720 x 1280 texture copied with blending onto the cleared target:
//                the least any screen with a full-screen background costs (its pixels are opaque
//                but one, so the renderer blends it as it would any image with transparency);
//   Menu         the main menu;
//   LevelSelect  the level select, its grid at the top;
//   Puzzle       the puzzle screen with level 1 in play.
// Counter ratio_to_floor is the frame's time over the floor's, as the floor measured just before it.
// Resources come from ZEMLO_RESOURCES when set, else from the source tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/GameBench.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRenderer.h"
#include "game/puzzle/ZemloGame.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/screens/Zemlo_MainWindow.h"

namespace {

constexpr int kScreenW = 720;
constexpr int kScreenH = 1280;

// Seconds per frame of the floor on this renderer, measured over `frames` frames.
double FloorFrame(eng::Renderer& r, int frames);

// A 720 x 1280 image of pixels that vary, all opaque but the first.
eng::Texture& FloorTexture() {
  static eng::Texture t = [] {
    eng::Texture tex(kScreenW, kScreenH);
    std::uint8_t* px = tex.data();
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        std::uint8_t* p = px + (static_cast<std::size_t>(y) * kScreenW + x) * 4;
        p[0] = static_cast<std::uint8_t>(x * 255 / kScreenW);
        p[1] = static_cast<std::uint8_t>(y * 255 / kScreenH);
        p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
        p[3] = x == 0 && y == 0 ? 254 : 255;
      }
    tex.Touch();
    return tex;
  }();
  return t;
}

void DrawFloor(eng::Renderer& r) {
  const eng::Color white{1, 1, 1, 1};
  const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
  const eng::Vertex quad[4] = {{{0, 0}, {0, 1}, white}, {{w, 0}, {1, 1}, white}, {{w, h}, {1, 0}, white},
                               {{0, h}, {0, 0}, white}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  r.BeginFrame(eng::Color{0, 0, 0, 1});
  r.DrawTriangles(&FloorTexture(), quad, 4, indices, 6);
  r.EndFrame();
}

double FloorFrame(eng::Renderer& r, int frames) {
  DrawFloor(r);  // the upload
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) DrawFloor(r);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void Tap(bench::HeadlessGame& game, eng::GameObject* target) {
  eng::Canvas* canvas = eng::Canvas::RootOf(target);
  if (canvas == nullptr) return;
  const glm::vec2 at = canvas->WorldToScreenPoint(target->transform()->position());
  eng::Input::PushPointer({0, eng::PointerPhase::Down, at});
  game.Run(1);
  eng::Input::PushPointer({0, eng::PointerPhase::Up, at});
  game.Run(1);
}

enum class Screen { Menu, LevelSelect, Puzzle };

// Brings the game to the screen; an empty string, else why it did not get there.
std::string Open(bench::HeadlessGame& game, Screen screen) {
  if (!game.Start("bench-frames", kScreenW, kScreenH)) return game.error;
  game.Run(60);
  Zemlo_MainWindow* menu = Zemlo_MainWindow::inst();
  if (menu == nullptr || !menu->btn_start) return "no main menu with a start button";
  if (screen == Screen::Menu) return "";
  if (screen == Screen::LevelSelect) {
    Tap(game, menu->btn_start->gameObject());
    game.Run(60);  // the window's slide
    if (!Zemlo_CPWindow::exists() || !Zemlo_CPWindow::inst()->isShowing) return "the level select did not open";
    return "";
  }
  Zemlo_GameWindow* win = Zemlo_GameWindow::inst();
  if (win == nullptr) return "no puzzle screen";
  win->ShowCp(0);
  game.Run(120);  // the screen's slide and the buttons' intro
  if (win->game.get() == nullptr || win->game->status != KelGame::GameStatus::Gaming) return "level 1 is not in play";
  return "";
}

void Measure(benchmark::State& state, Screen screen) {
  bench::HeadlessGame game;
  if (const std::string error = Open(game, screen); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 10; ++i) game.Draw();  // textures in, as after the screen's first frames
  eng::Renderer& r = game.renderer();
  const double floor = FloorFrame(r, 200);
  game.Draw();
  const auto t0 = std::chrono::steady_clock::now();
  std::int64_t frames = 0;
  for (auto _ : state) {
    game.Draw();
    ++frames;
  }
  const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                       static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["ratio_to_floor"] = frame / floor;
  state.counters["draw_calls"] = static_cast<double>(eng::UIRenderer::lastStats().drawCalls);
}

void BM_FrameFloor(benchmark::State& state) {
  bench::HeadlessGame game;
  if (!game.Start("bench-frames", kScreenW, kScreenH)) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  eng::Renderer& r = game.renderer();
  DrawFloor(r);
  for (auto _ : state) DrawFloor(r);
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FrameMenu(benchmark::State& state) { Measure(state, Screen::Menu); }
BENCHMARK(BM_FrameMenu)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FrameLevelSelect(benchmark::State& state) { Measure(state, Screen::LevelSelect); }
BENCHMARK(BM_FrameLevelSelect)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FramePuzzle(benchmark::State& state) { Measure(state, Screen::Puzzle); }
BENCHMARK(BM_FramePuzzle)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
