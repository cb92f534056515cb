#include "engine/backend/web/WebBackend.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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

// The files the page left out of its package ("Fonts/zemlo-outside.otf,..."); each comes from
// resources/<file> beside the page, once, when first wanted.
std::vector<std::string> LaterFiles() {
  std::vector<std::string> files;
  const std::string list = ZEMLO_WEB_LATER;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    files.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return files;
}

// The files asked for, by their place in the page's file system: true once fetching one failed.
std::map<std::string, bool>& Asked() {
  static std::map<std::string, bool> asked;
  return asked;
}

bool FetchLater(AssetKind, const std::string& path) {
  static const std::vector<std::string> later = LaterFiles();
  for (const std::string& file : later) {
    if (file.substr(0, file.rfind('.')) != path) continue;
    const std::string target = std::string(WebResourcesDir()) + "/" + file;
    // Asked for already: on its way, unless it could not be had.
    if (auto it = Asked().find(target); it != Asked().end()) return !it->second;
    Asked()[target] = false;
    Log::Info("fetching " + file + " for a text that needs it");
    emscripten_async_wget(
        ("resources/" + file).c_str(), target.c_str(), [](const char*) { Resources::FilesArrived(); },
        [](const char* failed) {
          Asked()[failed] = true;
          Log::Warning(std::string("could not fetch ") + failed + ": outside text it was for shows as boxes");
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
      // merely loses focus to the address bar. (The page itself keeps the data then: WebPagePre.js.)
      if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        SetPaused(true);
        continue;
      }
      if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
        SetPaused(false);
        continue;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) continue;
    }
    // A page is not closed from inside: leaving it ends the game, and the page keeps the data on
    // the way (pagehide).
    if (e.type == SDL_QUIT) continue;
    if (!Handle(e)) running = false;
  }
  return running;
}

void WebBackend::RunLoop(const std::function<bool()>& frame) {
  // The browser takes the loop by unwinding the caller's stack (its objects are destroyed), so
  // frame and all it uses must live elsewhere (RunApp keeps them on the heap).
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
