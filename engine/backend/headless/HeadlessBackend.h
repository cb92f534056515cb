#pragma once
// No window: a fixed 1/60 s clock, so a run is the same for the same seed and input, and the same
// renderer as the window's drawing into an offscreen surface (screenshots). Sound and device
// services stay the silent recording defaults.
#include <memory>

#include "engine/platform/Backend.h"

namespace eng {

class SdlRenderer;

class HeadlessBackend : public Backend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  HeadlessBackend();
  ~HeadlessBackend() override;
  bool Init(const BackendOptions& options) override;
  bool PumpEvents() override { return true; }
  double NextFrameDelta() override { return kFrameSeconds; }
  void EndFrame(int) override {}
  bool headless() const override { return true; }
  int width() const override { return options_.width; }
  int height() const override { return options_.height; }
  Renderer* renderer() override;
  // A new offscreen size and screen size from the next frame on.
  bool Resize(int width, int height) override;

 private:
  BackendOptions options_;
  std::unique_ptr<SdlRenderer> renderer_;
};

std::unique_ptr<Backend> MakeHeadlessBackend();

}  // namespace eng
