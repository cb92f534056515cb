#pragma once
// The whole game started in-process headless for the benchmarks that measure its screens: the real
// start-up (catalogue, progress, the menu) on a fresh data folder, with the resources from
// ZEMLO_RESOURCES when set, else from the source tree.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"

namespace bench {

// One frame of the game loop at 60 frames a second.
constexpr double kFrameDt = 1.0 / 60.0;

// ZEMLO_RESOURCES when set, else the source tree's resources folder.
std::filesystem::path ResourcesRoot();

class HeadlessGame {
 public:
  HeadlessGame() = default;
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Starts the game on a width x height screen and a new data folder named after `tag`;
  // `beforeStart` runs once the engine exists, before the game's start-up (to seed the store or set
  // an override). False, with `error` saying why, when the game did not start.
  bool Start(const std::string& tag, int width, int height,
             const std::function<void(eng::Engine&)>& beforeStart = nullptr);

  void Frame() { engine_->Frame(kFrameDt); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(kFrameDt);
  }
  // The UI drawn into the headless backend's offscreen renderer, as one frame on screen.
  void Draw();
  eng::Renderer& renderer() { return *backend_.renderer(); }

  std::string error;

 private:
  eng::HeadlessBackend backend_;
  std::filesystem::path dataDir_;
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace bench
