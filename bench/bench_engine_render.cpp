// One 720 x 1280 frame of the sample prefab (resources/Samples/sample.prefab.json: sliced panels,
// sprites, turned and stretched cars, Chinese and English text, a clipped list of 30 rows) through
// the headless backend's offscreen renderer: layout, geometry and SDL's software rasteriser.
// Resources come from ZEMLO_RESOURCES when set, else from the source tree beside this file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/UIRenderer.h"

namespace {

std::filesystem::path ResourcesRoot() {
  if (const char* env = std::getenv("ZEMLO_RESOURCES"); env != nullptr && *env != '\0') return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
}

void BM_RenderSampleFrame720x1280(benchmark::State& state) {
  eng::ResetProcessState();
  eng::Log::SetDefaultSinkEnabled(false);
  eng::Resources::SetRoot(ResourcesRoot());
  eng::HeadlessBackend backend;
  eng::BackendOptions bo;
  bo.width = 720;
  bo.height = 1280;
  if (!backend.Init(bo)) {
    state.SkipWithError("the headless backend did not start");
    return;
  }
  eng::Engine engine;
  auto prefab = eng::Resources::Load<eng::Prefab>("Samples/sample");
  if (!prefab) {
    state.SkipWithError("Samples/sample did not load (set ZEMLO_RESOURCES to the resources folder)");
    return;
  }
  eng::Instantiate(prefab->root());
  engine.Frame(1.0 / 60.0);
  eng::Renderer& r = *backend.renderer();
  const eng::Color clear{0, 0, 0, 1};
  for (auto _ : state) {
    r.BeginFrame(clear);
    eng::UIRenderer::Render(r);
    r.EndFrame();
  }
  const auto& stats = eng::UIRenderer::lastStats();
  state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
  state.counters["graphics_drawn"] = static_cast<double>(stats.graphicsDrawn);
  state.counters["graphics_culled"] = static_cast<double>(stats.graphicsCulled);
}
BENCHMARK(BM_RenderSampleFrame720x1280)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
