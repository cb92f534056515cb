#pragma once
// The game in a browser page: the window backend over SDL's emscripten driver (the canvas fills
// the page at the device's pixel ratio and follows resizes and rotations; touches are fingers,
// the mouse is pointer 0), plus what a page adds:
// - the data folder is kept in IndexedDB (WebPage.js): copied after every acknowledged store
//   write and again when the page is hidden or left, so a closed tab keeps its last save;
// - only one tab of a site writes it: a second tab plays with a store in memory and is told so,
//   as a second copy of the game on a desktop is;
// - a hidden page pauses the game and its sound; the browser's back gesture is the back key;
// - the browser paces frames (requestAnimationFrame), so a frame never waits by itself.
#include <memory>

#include "engine/backend/sdl/SdlBackend.h"

namespace eng {

class WebBackend : public SdlBackend {
 public:
  bool Init(const BackendOptions& options) override;
  bool PumpEvents() override;
  void EndFrame(int targetFrameRate) override {}
  // Hands the frame to the browser (requestAnimationFrame) and does not return.
  void RunLoop(const std::function<bool()>& frame) override;
  // The page places the canvas; there is no window to remember.
  std::optional<WindowPlace> Place() const override { return std::nullopt; }
  // The browser calls the loop on its own clock; a page never blocks it.
  void WaitForInput(double) override {}
};

std::unique_ptr<Backend> MakeWebBackend();

// The data folder of the page (an IndexedDB-backed folder mounted before the game starts).
const char* WebDataDir();
// The resources folder packaged with the page.
const char* WebResourcesDir();

}  // namespace eng
