#include "app/AppRun.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/ResourceRoot.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/net/HttpRequest.h"
#include "engine/ui/UIDump.h"
#include "engine/assets/Texture.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/ScriptPlayer.h"
#include "engine/platform/ScriptRecorder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "game/outside/InterpolateNewWrap.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/screens/ZemloScreenHooks.h"
#include "game/root/ZemloStart.h"

namespace {

// Behind every screen: the colour a frame starts from.
constexpr eng::Color kClearColor{0.13f, 0.17f, 0.28f, 1.f};

bool SaveScreenshot(eng::Renderer* r, const std::string& file) {
  if (r == nullptr) {
    eng::Log::Error("no renderer: cannot write the screenshot " + file);
    return false;
  }
  eng::Texture frame;
  if (!r->ReadPixels(frame) || !frame.SavePng(file)) {
    eng::Log::Error("could not write the screenshot " + file);
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "zemlo";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local/share/zemlo";
  return std::filesystem::path("zemlo-data");
}

int RunApp(const AppOptions& opt) {
  const std::filesystem::path dataDir = opt.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(opt.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "zemlo: cannot create the data folder %s: %s\n", dataDir.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  const ResourceSearch resources = FindResources(opt.resources, ProgramDir(), ZEMLO_BINARY_DIR, ZEMLO_SOURCE_DIR);
  if (!resources.found) {
    std::fprintf(stderr, "zemlo: no resources folder found; looked in:\n");
    for (const std::string& place : resources.looked) std::fprintf(stderr, "  %s\n", place.c_str());
    std::fprintf(stderr, "pass --resources DIR to name one\n");
    return 1;
  }
  eng::Resources::SetRoot(*resources.found);
  if (!opt.lang.empty()) eng::SetSystemLanguageOverride(opt.lang);
  if (opt.seed) eng::Random::Seed(*opt.seed);

  // Developer commands act on the catalogue the game would play.
  if (!opt.catalogue.empty()) ModelManager::SetCatalogueOverride(std::filesystem::absolute(opt.catalogue));
  if (!opt.dev.empty()) {
    eng::Engine engine;
    engine.SetDataDir(dataDir);
    return RunDevCommand(opt.dev, std::cout);
  }

  // The script is read whole before anything starts, so a bad line costs nothing.
  std::optional<eng::ScriptPlayer> script;
  if (!opt.script.empty()) {
    script.emplace();
    if (!script->Load(opt.script)) {
      std::fprintf(stderr, "zemlo: %s\n", script->error().c_str());
      return 2;
    }
  }

  std::unique_ptr<eng::Backend> backend = opt.headless ? eng::MakeHeadlessBackend() : eng::MakeSdlBackend();
  eng::BackendOptions bo;
  bo.width = opt.width;
  bo.height = opt.height;
  if (!backend->Init(bo)) {
    std::fprintf(stderr, "zemlo: the %s backend could not start\n", opt.headless ? "headless" : "window");
    return 1;
  }

  eng::Engine engine;
  engine.SetDataDir(dataDir);
  if (!opt.promoServer.empty()) InterpolateNewWrap::SetServerOverride(opt.promoServer);

  // A window's frame is gone once presented; keep a copy when something will ask for screenshots.
  if (!opt.headless && (!opt.screenshot.empty() || script))
    if (auto* sdl = dynamic_cast<eng::SdlRenderer*>(backend->renderer())) sdl->SetCaptureFrames(true);

  eng::ScriptRecorder recorder;
  if (!opt.record.empty() && !recorder.Start(opt.record)) return 1;

  int exitCode = 0;
  const bool lazyDraw = opt.headless && opt.drawOnlyShots;
  // Draws the scene as it stands, for a screenshot when frames are not drawn as they run.
  auto drawNow = [&] {
    eng::Renderer* r = backend->renderer();
    if (r == nullptr) return;
    r->BeginFrame(kClearColor);
    eng::UIRenderer::Render(*r);
    r->EndFrame();
  };
  if (script) {
    script->onShot = [&](const std::string& file) {
      if (lazyDraw) drawNow();
      if (!SaveScreenshot(backend->renderer(), file)) exitCode = 1;
    };
    script->onDump = [&](const std::string& file) {
      if (!eng::WriteStateDump(file)) exitCode = 1;
    };
    script->onDumpGame = [&](const std::string& file) {
      nlohmann::json game = nlohmann::json::object();
      ZemloDumpGame(game);
      std::ofstream out(file, std::ios::binary | std::ios::app);
      out << game.dump() << '\n';
      if (!out) {
        eng::Log::Error("cannot append to the state file " + file);
        exitCode = 1;
      }
    };
    script->onQuit = [&] { engine.Quit(); };
    script->onDragCar = ZemloDragCarPath;
    script->onPlay = ZemloPlayAction;
    script->onShowWindow = ZemloShowWindow;
    // A window gets the script's pointer as SDL mouse events, so its own mapping is what plays.
    script->onPointer = [&](const eng::PointerInput& p) { backend->InjectPointer(p); };
    script->onResize = [&](int w, int h) {
      if (!backend->Resize(w, h)) eng::Log::Error("the screen cannot be resized here");
    };
    script->onFindUi = eng::UiObjectCentre;
    script->onWaitNet = [] { return eng::HttpRequest::WaitAllDone(10.0); };
  }
  engine.SetInputHook([&] {
    // Script input first, then this frame's keys (the window's and the script's) become visible.
    if (script && !script->finished()) {
      script->Step();
      // What the script posted to the window's queue arrives in this frame, as it would headless.
      if (!opt.headless && !backend->PumpEvents()) engine.Quit();
    }
    eng::Input::BeginFrame();
    eng::EventSystem::ProcessCurrent();
  });
  engine.SetRenderHook([&] {
    if (!lazyDraw) drawNow();
  });
  eng::AddStateWriter([](nlohmann::json& dump) { ZemloDumpGame(dump["game"]); });

  if (!ZemloStart()) return 1;

  // Headless runs end with their script, after --frames, or after two seconds of start-up.
  int frames = opt.frames;
  if (frames < 0 && opt.headless && !script) frames = 120;
  for (int i = 0; frames < 0 || i < frames; ++i) {
    double dt = backend->NextFrameDelta();
    // A script counts in frames of 1/60 s; a window plays it on that clock too, so a scripted
    // window run shows what the same script shows headless.
    if (script) dt = eng::ScriptPlayer::kFrameSeconds;
    if (recorder.recording()) recorder.BeginFrame(dt);
    if (!backend->PumpEvents() || engine.quitRequested()) break;
    engine.Frame(dt);
    backend->EndFrame(engine.targetFrameRate);
    if (script && script->failed()) {
      std::fprintf(stderr, "zemlo: %s\n", script->error().c_str());
      exitCode = 1;
      break;
    }
    if (script && script->finished() && opt.frames < 0) {
      if (opt.headless || script->quitRequested()) break;
    }
    if (engine.quitRequested()) break;
  }
  if (recorder.recording()) recorder.Finish();
  if (!opt.screenshot.empty() && lazyDraw) drawNow();
  if (!opt.screenshot.empty() && !SaveScreenshot(backend->renderer(), opt.screenshot)) exitCode = 1;
  if (!opt.dumpState.empty() && !eng::WriteStateDump(opt.dumpState)) exitCode = 1;
  return exitCode;
}
