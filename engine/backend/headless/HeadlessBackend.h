#pragma once
// No window: a fixed 1/60 s clock, so a run is the same for the same seed and input.
#include "engine/platform/Backend.h"

namespace eng {

class HeadlessBackend : public Backend {
 public:
  bool Init(const BackendOptions& options) override;
  bool PumpEvents() override { return true; }
  double NextFrameDelta() override { return 1.0 / 60.0; }
  void EndFrame(int) override {}
  bool headless() const override { return true; }
  int width() const override { return options_.width; }
  int height() const override { return options_.height; }

 private:
  BackendOptions options_;
};

std::unique_ptr<Backend> MakeHeadlessBackend();

}  // namespace eng
