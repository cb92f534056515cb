#pragma once
// What a front end gives the engine: a clock, input pumping, a surface to draw on, and screenshots.
// The desktop window and the headless runner both implement it; nothing above app/ picks one.
//
// Init installs what the backend provides as the current renderer, audio device and platform
// (CurrentRenderer(), Audio(), Device()) and sets Input's screen size; the destructor takes them
// back. PumpEvents turns window events into Input pushes (pointers with y up, the back key) and
// background/foreground changes into Input::SetApplicationPaused, which tells the engine.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Input.h"

namespace eng {

// Where a desktop window stands, in the window system's points: its top-left corner and its size.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct BackendOptions {
  int width = 720;
  int height = 1280;
  std::string title = "Zemlo";
  bool vsync = true;
  // Shrinks the window (keeping its shape) when the display cannot show it whole.
  bool fitToDisplay = true;
  // Opens the sound device (the window only); without it, sound goes to the silent recorder.
  bool audio = true;
  // The window's place when the game last closed: taken instead of width, height and a centred
  // window when it still lies on a display, with room for all of it.
  std::optional<WindowPlace> place;
};

class Renderer;
class AudioDevice;
class Platform;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Init(const BackendOptions& options) = 0;
  // Handles pending window/OS events; false once the user closed the window.
  virtual bool PumpEvents() = 0;
  // Seconds the coming frame counts for (a fixed 1/60 s headless).
  virtual double NextFrameDelta() = 0;
  // Shows the frame just rendered and waits as the target frame rate asks.
  virtual void EndFrame(int targetFrameRate) = 0;
  virtual bool headless() const = 0;
  // Screen size in pixels (a window's drawable size, which high-DPI displays make larger than its
  // size in points).
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Where frames are drawn; null when the backend has none.
  virtual Renderer* renderer() = 0;
  // The devices the backend installed; null where it left the silent defaults.
  virtual AudioDevice* audio() { return nullptr; }
  virtual Platform* platform() { return nullptr; }

  // A scripted pointer event (engine pixels, origin bottom-left). A window posts it to its own
  // event queue, so the next PumpEvents maps it as it maps the player's mouse; without a window it
  // goes straight to Input.
  virtual void InjectPointer(const PointerInput& p) { Input::PushPointer(p); }
  // Makes the screen width x height pixels, as a player resizing the window would; false when the
  // backend cannot. A window waits (briefly) for the window system to apply it.
  virtual bool Resize(int width, int height) { return false; }
  // The window's place now, to be given back at the next start; none without a window of its own
  // (headless, a page) and while it is maximised, full screen or minimised.
  virtual std::optional<WindowPlace> Place() const { return std::nullopt; }
  // Whether the window was uncovered, shown again or resized since the last call: what it showed
  // may be gone, so the next frame must be drawn even if it shows nothing new.
  virtual bool TakeExposed() { return false; }
  // Sleeps until input or a window event is waiting, or for at most `seconds`; nothing where the
  // host paces the loop itself (headless, a page).
  virtual void WaitForInput(double seconds) {}

  // Runs frame() until it returns false. A browser runs it once a display frame instead and this
  // never returns: what follows the loop in the caller does not run there, and the caller's stack
  // objects are destroyed, so frame must not use any.
  virtual void RunLoop(const std::function<bool()>& frame) {
    while (frame()) {
    }
  }
};

}  // namespace eng
