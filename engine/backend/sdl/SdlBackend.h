#pragma once
// The desktop window on SDL2.
#include "engine/platform/Backend.h"

struct SDL_Window;

namespace eng {

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override;
  bool Init(const BackendOptions& options) override;
  bool PumpEvents() override;
  double NextFrameDelta() override;
  void EndFrame(int targetFrameRate) override;
  bool headless() const override { return false; }
  int width() const override { return width_; }
  int height() const override { return height_; }

 private:
  SDL_Window* window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  unsigned long long lastCounter_ = 0;
  unsigned long long frameStart_ = 0;
};

std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace eng
