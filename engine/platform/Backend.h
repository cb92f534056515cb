#pragma once
// What a front end gives the engine: a clock, input pumping, a surface to draw on, and screenshots.
// The desktop window and the headless runner both implement it; nothing above app/ picks one.
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

struct BackendOptions {
  int width = 720;
  int height = 1280;
  std::string title = "Zemlo";
};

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
  virtual int width() const = 0;
  virtual int height() const = 0;
};

}  // namespace eng
