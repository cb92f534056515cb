/*
 * Brings the whole game up on a headless backend and takes it down again. Start clears
 * process-wide state, then starts the backend, the engine and the game in that order, stopping
 * with a message in error at the first that fails. Frames afterwards go through the engine, while
 * Draw renders the UI only when asked.
 */
#include "bench/support/GameBench.h"

#include <cstdlib>
#include <system_error>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "game/root/ZemloStart.h"
#include "tests/support/EngineFixture.h"

namespace bench {

std::filesystem::path ResourcesRoot() {
  if (const char* env = std::getenv("ZEMLO_RESOURCES"); env != nullptr && *env != '\0') return env;
  return test::SourceResources();
}

bool HeadlessGame::Start(const std::string& tag, int width, int height,
                         const std::function<void(eng::Engine&)>& beforeStart) {
  eng::ResetProcessState();
  eng::Log::SetDefaultSinkEnabled(false);
  dataDir_ = test::MakeTempDir(tag);
  eng::BackendOptions bo;
  bo.width = width;
  bo.height = height;
  if (!backend_.Init(bo)) {
    error = "the headless backend did not start";
    return false;
  }
  engine_ = std::make_unique<eng::Engine>();
  engine_->SetDataDir(dataDir_);
  eng::Input::Reset();
  eng::Input::SetScreenSize(width, height);
  eng::Resources::SetRoot(ResourcesRoot());
  engine_->SetInputHook([] {
    // Input opens its frame before the event system processes it.
    eng::Input::BeginFrame();
    eng::EventSystem::ProcessCurrent();
  });
  // Runs after the resources root and data folder are set, so the callback can rely on both.
  if (beforeStart) beforeStart(*engine_);
  if (!ZemloStart()) {
    error = "the game did not start (set ZEMLO_RESOURCES to the resources folder)";
    return false;
  }
  return true;
}

HeadlessGame::~HeadlessGame() {
  eng::Input::Reset();
  // The engine goes before the state is reset and its folder deleted. The error code keeps a
  // failed removal from throwing out of the destructor.
  engine_.reset();
  eng::ResetProcessState();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void HeadlessGame::Draw() {
  eng::Renderer& r = *backend_.renderer();
  r.BeginFrame(eng::Color{0, 0, 0, 1});
  eng::UIRenderer::Render(r);
  r.EndFrame();
}

}  // namespace bench
