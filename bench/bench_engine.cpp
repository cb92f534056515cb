// The engine's own cost: an idle frame over a scene of 1000 objects, and copying a 50-object prefab.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

class Spinner : public eng::Component {
 public:
  float angle = 0;
  void Fields(eng::FieldVisitor& v) override {
    Component::Fields(v);
    v("angle", angle);
  }
  // The step is one per call whatever the frame time; as a float, angle stops growing at 16777216,
  // where adding 1 rounds back.
  void Update() override { angle += 1.f; }
};

void BM_IdleFrame1000Objects(benchmark::State& state) {
  eng::ResetProcessState();
  eng::Log::SetDefaultSinkEnabled(false);
  eng::Engine engine;
  auto* root = eng::GameObject::Create("root");
  for (int i = 0; i < 1000; ++i) {
    auto* go = eng::GameObject::Create("o" + std::to_string(i), root->transform());
    // Indices 0, 4, ... 996 get a Spinner: 250 of the 1000 children, with root as one object more.
    if (i % 4 == 0) go->AddComponent<Spinner>();
  }
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_IdleFrame1000Objects);

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
  eng::ResetProcessState();
  eng::Log::SetDefaultSinkEnabled(false);
  eng::Engine engine;
  // Declared after engine, so tmpl is released before the engine is destroyed.
  auto tmpl = eng::GameObject::CreateDetached("car", true);
  // 49 parts plus the "car" root make the 50 objects.
  for (int i = 0; i < 49; ++i) {
    auto* go = eng::GameObject::Create("part" + std::to_string(i), tmpl->transform(), true);
    go->AddComponent<Spinner>();
  }
  // Destroy and the zero-length frame are timed too, so the figure covers a copy's whole life.
  for (auto _ : state) {
    eng::GameObject* copy = eng::Instantiate(tmpl.get());
    benchmark::DoNotOptimize(copy);
    eng::Destroy(copy);
    engine.Frame(0);
  }
}
BENCHMARK(BM_Instantiate50ObjectTemplate);

}  // namespace

BENCHMARK_MAIN();
