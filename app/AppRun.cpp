#include "app/AppRun.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/ResourceRoot.h"
#include "app/WindowPlace.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/net/HttpRequest.h"
#include "engine/ui/UIDump.h"
#include "engine/assets/Texture.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebBackend.h"
#endif
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/ScriptPlayer.h"
#include "engine/platform/ScriptRecorder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FrameSignature.h"
#include "engine/ui/UIRenderer.h"
#include "game/outside/InterpolateNewWrap.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ProofWorker.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/screens/ZemloScreenHooks.h"
#include "game/services/LanguageManager.h"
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

// One session of play: the devices, the engine, the script and recording, and the frame loop.
struct Session {
  explicit Session(const AppOptions& options)
      : opt(options), lazyDraw(options.headless && options.drawOnlyShots), loop([this] { return Frame(); }) {}

  // Draws the scene as it stands, for a screenshot when frames are not drawn as they run.
  void DrawNow() {
    eng::Renderer* r = backend->renderer();
    if (r == nullptr) return;
    r->BeginFrame(kClearColor);
    eng::UIRenderer::Render(*r);
    r->EndFrame();
    ++framesDrawn;
  }

  // Draws the frame unless it would show just what the window shows already: the same signature as
  // the last frame drawn, and the window not uncovered or resized since. An idle screen then costs
  // a walk of the UI a frame and no drawing.
  void DrawIfChanged() {
    eng::Renderer* r = backend->renderer();
    if (r == nullptr) return;
    const std::uint64_t signature = eng::FrameSignature::Of(r->width(), r->height());
    const bool exposed = backend->TakeExposed();
    if (drawnOnce && !exposed && signature == lastSignature) {
      ++unchangedFrames;
      return;
    }
    DrawNow();
    drawnOnce = true;
    lastSignature = signature;
    unchangedFrames = 0;
  }

  // One frame; false when the session is over.
  bool Frame() {
    if (frames >= 0 && frame >= frames) return false;
    ++frame;
    double dt = backend->NextFrameDelta();
    // A script counts in frames of 1/60 s; a window plays it on that clock too, so a scripted
    // window run shows what the same script shows headless.
    if (script) dt = eng::ScriptPlayer::kFrameSeconds;
    if (recorder.recording()) recorder.BeginFrame(dt);
    if (!backend->PumpEvents() || engine->quitRequested()) return false;
    // A catalogue read beside the start-up that has ended gives its levels before the frame.
    if (ModelManager::exists()) ModelManager::inst().TakeCatalogueIfRead();
    engine->Frame(dt);
    // Half a second without a change: the loop sleeps until input comes, or a tenth of a second
    // (timers and animations about to start are that much late at most). A script keeps its pace.
    if (!script && unchangedFrames >= kIdleFrames)
      backend->WaitForInput(kIdleWaitSeconds);
    else
      backend->EndFrame(engine->targetFrameRate);
    if (script && script->failed()) {
      std::fprintf(stderr, "zemlo: %s\n", eng::Log::OneLine(script->error()).c_str());
      exitCode = 1;
      return false;
    }
    if (script && script->finished() && opt.frames < 0) {
      if (opt.headless || script->quitRequested()) return false;
    }
    return !engine->quitRequested();
  }

  const AppOptions opt;
  const bool lazyDraw;
  std::optional<eng::ScriptPlayer> script;
  std::unique_ptr<eng::Backend> backend;
  std::optional<eng::Engine> engine;
  eng::ScriptRecorder recorder;
  int exitCode = 0;
  int frames = -1;
  int frame = 0;
  // Frames drawn, and how many in a row showed nothing new (not drawn).
  long long framesDrawn = 0;
  int unchangedFrames = 0;
  bool drawnOnce = false;
  std::uint64_t lastSignature = 0;
  static constexpr int kIdleFrames = 30;
  static constexpr double kIdleWaitSeconds = 0.1;
  const std::function<bool()> loop;
};

}  // namespace

std::filesystem::path DefaultDataDir() {
#ifdef __EMSCRIPTEN__
  return eng::WebDataDir();
#endif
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
    std::fprintf(stderr, "zemlo: cannot create the data folder %s: %s\n", eng::Log::OneLine(dataDir.string()).c_str(),
                 ec.message().c_str());
    return 1;
  }
  const ResourceSearch resources = FindResources(opt.resources, ProgramDir(), ZEMLO_BINARY_DIR, ZEMLO_SOURCE_DIR);
  if (!resources.found) {
    std::fprintf(stderr, "zemlo: no resources folder found; looked in:\n");
    for (const std::string& place : resources.looked) std::fprintf(stderr, "  %s\n", eng::Log::OneLine(place).c_str());
    std::fprintf(stderr, "pass --resources DIR to name one\n");
    return 1;
  }
  eng::Resources::SetRoot(*resources.found);
  if (!opt.lang.empty()) {
    eng::SetSystemLanguageOverride(opt.lang);
    LanguageManager::SetCommandLineLanguage(true);
  }
  if (opt.seed) eng::Random::Seed(*opt.seed);

  // Developer commands act on the catalogue the game would play.
  if (!opt.catalogue.empty()) ModelManager::SetCatalogueOverride(std::filesystem::absolute(opt.catalogue));
  if (opt.today) DailyPuzzle::SetTodayOverride(opt.today);
  if (!opt.level.empty()) ZemloOpenLevelAtStart(opt.level);
  // A headless run is a test's or a screenshot's: the editor's answers come on the frame asked.
  ProofWorker::SetWaitForAnswers(opt.headless);
  if (!opt.dev.empty()) {
    eng::Engine engine;
    engine.SetDataDir(dataDir);
    return RunDevCommand(opt.dev, std::cout);
  }

  // What the frame loop uses lives here, on the heap: a browser calls the loop back after this
  // function has been left (see Backend::RunLoop), and there it is never freed.
  auto owned = std::make_unique<Session>(opt);
  Session& s = *owned;

  // The script is read whole before anything starts, so a bad line costs nothing.
  if (!opt.script.empty()) {
    s.script.emplace();
    if (!s.script->Load(opt.script)) {
      std::fprintf(stderr, "zemlo: %s\n", eng::Log::OneLine(s.script->error()).c_str());
      return 2;
    }
  }

#ifdef __EMSCRIPTEN__
  // A page: the canvas takes the size the page gives it (see WebBackend).
  s.backend = eng::MakeWebBackend();
#else
  s.backend = opt.headless ? eng::MakeHeadlessBackend() : eng::MakeSdlBackend();
#endif
  eng::BackendOptions bo;
  bo.width = opt.width;
  bo.height = opt.height;
  // A window opens where the player left it, unless the command line gives its size.
  if (!opt.headless && !opt.sizeGiven) bo.place = ReadWindowPlace(dataDir / kWindowPlaceFile);
  if (!s.backend->Init(bo)) {
    std::fprintf(stderr, "zemlo: the %s backend could not start\n", opt.headless ? "headless" : "window");
    return 1;
  }

  s.engine.emplace();
  s.engine->SetDataDir(dataDir);
  if (!opt.promoServer.empty()) InterpolateNewWrap::SetServerOverride(opt.promoServer);

  // A window's frame is gone once presented; keep a copy when something will ask for screenshots
  // (a copy of the window's pixels each frame: a script that takes none does without it).
  if (!opt.headless && (!opt.screenshot.empty() || (s.script && s.script->TakesShots())))
    if (auto* sdl = dynamic_cast<eng::SdlRenderer*>(s.backend->renderer())) sdl->SetCaptureFrames(true);

  if (!s.opt.record.empty() && !s.recorder.Start(s.opt.record)) return 1;

  if (s.script) {
    eng::ScriptPlayer& script = *s.script;
    script.onShot = [&s](const std::string& file) {
      if (s.lazyDraw) s.DrawNow();
      if (!SaveScreenshot(s.backend->renderer(), file)) s.exitCode = 1;
    };
    script.onDump = [&s](const std::string& file) {
      if (!eng::WriteStateDump(file)) s.exitCode = 1;
    };
    script.onDumpGame = [&s](const std::string& file) {
      nlohmann::json game = nlohmann::json::object();
      ZemloDumpGame(game);
      std::ofstream out(file, std::ios::binary | std::ios::app);
      out << game.dump() << '\n';
      if (!out) {
        eng::Log::Error("cannot append to the state file " + file);
        s.exitCode = 1;
      }
    };
    script.onQuit = [&s] { s.engine->Quit(); };
    script.onDragCar = ZemloDragCarPath;
    script.onPlay = ZemloPlayAction;
    script.onShowWindow = ZemloShowWindow;
    // A window gets the script's pointer as SDL mouse events, so its own mapping is what plays.
    script.onPointer = [&s](const eng::PointerInput& p) { s.backend->InjectPointer(p); };
    script.onResize = [&s](int w, int h) {
      if (!s.backend->Resize(w, h)) eng::Log::Error("the screen cannot be resized here");
    };
    script.onFindUi = eng::UiObjectCentre;
    script.onWaitNet = [] { return eng::HttpRequest::WaitAllDone(10.0); };
    // A download that finished is handled by its routine later in the frame, and a failed one may
    // be tried again there: wait-net holds until nothing finished is left unhandled.
    script.onNetPending = [&s] { return s.engine->finishedAwaitCount() > 0; };
  }
  s.engine->SetInputHook([&s] {
    // Script input first, then this frame's keys (the window's and the script's) become visible.
    if (s.script && !s.script->finished()) {
      s.script->Step();
      // What the script posted to the window's queue arrives in this frame, as it would headless.
      if (!s.opt.headless && !s.backend->PumpEvents()) s.engine->Quit();
    }
    eng::Input::BeginFrame();
    eng::EventSystem::ProcessCurrent();
  });
  s.engine->SetRenderHook([&s] {
    if (!s.lazyDraw) s.DrawIfChanged();
  });
  eng::AddStateWriter([](nlohmann::json& dump) { ZemloDumpGame(dump["game"]); });
  // How many frames ran and how many of them were drawn (an unchanged frame is not).
  eng::AddStateWriter([&s](nlohmann::json& dump) {
    dump["frames"] = {{"run", s.frame}, {"drawn", s.framesDrawn}};
  });

  // The first frame does not wait for the levels: the catalogue reads beside the start-up.
  ModelManager::SetReadInBackground(true);
  if (!ZemloStart()) return 1;

  // Headless runs end with their script, after --frames, or after two seconds of start-up.
  s.frames = opt.frames;
  if (s.frames < 0 && opt.headless && !s.script) s.frames = 120;
#ifdef __EMSCRIPTEN__
  owned.release();
#endif
  s.backend->RunLoop(s.loop);
  // However short the run, the catalogue's lines are said.
  if (ModelManager::exists()) ModelManager::inst().Levels();
  if (s.recorder.recording()) s.recorder.Finish();
  if (const std::optional<eng::WindowPlace> place = s.backend->Place())
    WriteWindowPlace(dataDir / kWindowPlaceFile, *place);
  if (!opt.screenshot.empty() && s.lazyDraw) s.DrawNow();
  if (!opt.screenshot.empty() && !SaveScreenshot(s.backend->renderer(), opt.screenshot)) s.exitCode = 1;
  if (!opt.dumpState.empty() && !eng::WriteStateDump(opt.dumpState)) s.exitCode = 1;
  return s.exitCode;
}
