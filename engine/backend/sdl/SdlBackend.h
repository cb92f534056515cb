#pragma once
// The desktop window on SDL2: a resizable, high-DPI window (portrait by default, shrunk to fit the
// display), the SDL renderer with vsync, mouse and touch as pointers (y up, in drawable pixels),
// Escape and the Android back key as the back key, minimising, focus loss and the mobile
// background events as the app going to the background. Sound through SDL_mixer when a device
// opens, device services (language, links, vibration) from SdlPlatform.
#include <map>
#include <memory>

#include "engine/platform/Backend.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class SdlRenderer;
class SdlMixerDevice;
class SdlPlatform;

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  bool Init(const BackendOptions& options) override;
  bool PumpEvents() override;
  double NextFrameDelta() override;
  void EndFrame(int targetFrameRate) override;
  bool headless() const override { return false; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  Renderer* renderer() override;
  AudioDevice* audio() override;
  Platform* platform() override;
  // Posts the pointer as SDL mouse events (window points, origin top-left) to SDL's queue.
  void InjectPointer(const PointerInput& p) override;
  bool Resize(int width, int height) override;
  std::optional<WindowPlace> Place() const override;
  bool TakeExposed() override;
  void WaitForInput(double seconds) override;
  // Whether a window at `place` lies on one of the displays, wholly inside its usable area.
  static bool OnADisplay(const WindowPlace& place);

  // Turns one SDL event into engine input; false for a quit request. Public for tests.
  bool Handle(const SDL_Event& e);

 protected:
  void RefreshSize();
  void SetPaused(bool paused);

 private:
  int FingerPointer(long long fingerId, bool allocate);

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlMixerDevice> audio_;
  std::unique_ptr<SdlPlatform> platform_;
  int width_ = 0;   // drawable pixels
  int height_ = 0;
  float pixelsPerPointX_ = 1;
  float pixelsPerPointY_ = 1;
  bool paused_ = false;
  bool mouseDown_ = false;
  bool exposed_ = false;  // uncovered, shown or resized since TakeExposed
  bool injectedDown_ = false;  // scripted pointer state, for motion events
  int injectedX_ = 0;
  int injectedY_ = 0;
  std::map<long long, int> fingers_;  // SDL finger id -> pointer id
  unsigned long long lastCounter_ = 0;
  unsigned long long frameStart_ = 0;
  bool videoStarted_ = false;
};

std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace eng
