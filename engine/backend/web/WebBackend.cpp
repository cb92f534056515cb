#include "engine/backend/web/WebBackend.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

// WebPage.js
extern "C" {
void zemlo_web_install();
int zemlo_web_take_back();
void zemlo_web_persist();
int zemlo_web_data_ours();
}

namespace eng {

namespace {

// The files the page left out of its package, as "Fonts/zemlo-outside.otf,..."; each comes from
// resources/<file> beside the page, once, when first wanted.
std::set<std::string>& Failed() {
  static std::set<std::string> failed;
  return failed;
}

bool FetchLater(AssetKind, const std::string& path) {
  // Asked for already: on its way, unless it could not be had.
  static std::set<std::string> asked;
  const std::string list = ZEMLO_WEB_LATER;
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = std::min(list.find(',', start), list.size());
    const std::string file = list.substr(start, end - start);
    start = end + 1;
    const std::size_t dot = file.rfind('.');
    if (file.substr(0, dot) != path) continue;
    if (!asked.insert(file).second) return Failed().count(file) == 0;
    const std::string target = std::string(WebResourcesDir()) + "/" + file;
    Log::Info("fetching " + file + " for a text that needs it");
    emscripten_async_wget(
        ("resources/" + file).c_str(), target.c_str(), [](const char*) { Resources::FilesArrived(); },
        [](const char* f) {
          Failed().insert(std::string(f).substr(std::string(WebResourcesDir()).size() + 1));
          Log::Warning(std::string("could not fetch ") + f + ": outside text it was for shows as boxes");
          Resources::FilesArrived();
        });
    return true;
  }
  return false;
}

}  // namespace

const char* WebDataDir() { return "/data"; }
const char* WebResourcesDir() { return "/resources"; }

bool WebBackend::Init(const BackendOptions& options) {
  BackendOptions o = options;
  // The page decides the canvas's size (all of it), not the display.
  o.fitToDisplay = false;
  if (!SdlBackend::Init(o)) return false;
  zemlo_web_install();
  Resources::SetFetchLater(FetchLater);
  SetDataFolderWrittenHook([] { zemlo_web_persist(); });
  SetDataFolderOursHook([] { return zemlo_web_data_ours() != 0; });
  return true;
}

bool WebBackend::PumpEvents() {
  // The browser's back (a gesture, the button, Alt+Left) comes here as the back key.
  for (int n = zemlo_web_take_back(); n > 0; --n) Input::PushKey(KeyInput::Back);
  SDL_Event e;
  bool running = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) {
      // A page is paused while it is hidden (another tab, the phone's home screen), not when it
      // merely loses focus to the address bar.
      if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        SetPaused(true);
        zemlo_web_persist();
        continue;
      }
      if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
        SetPaused(false);
        continue;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) continue;
    }
    // A page is not closed from inside: leaving it ends the game, and the data is kept on the way.
    if (e.type == SDL_QUIT) {
      zemlo_web_persist();
      continue;
    }
    if (!Handle(e)) running = false;
  }
  return running;
}

void WebBackend::RunLoop(const std::function<bool()>& frame) {
  // The caller's stack stays as it is (the browser calls back into it), so frame may refer to it.
  static const std::function<bool()>* current = nullptr;
  current = &frame;
  emscripten_set_main_loop(
      [] {
        if (!(*current)()) {
          emscripten_cancel_main_loop();
          Log::Info("the game has ended; reload the page to play again");
        }
      },
      0, 1);
}

std::unique_ptr<Backend> MakeWebBackend() { return std::make_unique<WebBackend>(); }

}  // namespace eng

// The state dump of a running page (what --dump-state writes), into a file of the page's memory:
// the browser tests read the screen's texts and buttons, the level and its cars through it.
extern "C" EMSCRIPTEN_KEEPALIVE int zemlo_web_dump_state(const char* file) { return eng::WriteStateDump(file) ? 1 : 0; }
