// Composition root: reads the command line, picks the backend, loads the first scene and runs the loop.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

int main(int argc, char** argv) {
  AppOptions opt;
  std::string error;
  if (!ParseOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "zemlo: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (opt.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  std::unique_ptr<eng::Backend> backend = opt.headless ? eng::MakeHeadlessBackend() : eng::MakeSdlBackend();
  eng::BackendOptions bo;
  bo.width = opt.width;
  bo.height = opt.height;
  if (!backend->Init(bo)) return 1;

  eng::Engine engine;
  if (opt.seed) eng::Random::Seed(*opt.seed);
  const std::filesystem::path dataDir = opt.dataDir.empty() ? std::filesystem::path("zemlo-data") : std::filesystem::path(opt.dataDir);
  engine.SetDataDir(dataDir);

  int frames = opt.frames;
  if (frames < 0 && opt.headless) frames = 1;
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (!backend->PumpEvents() || engine.quitRequested()) break;
    engine.Frame(backend->NextFrameDelta());
    backend->EndFrame(engine.targetFrameRate);
  }
  return 0;
}
