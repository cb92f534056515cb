#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

SdlBackend::~SdlBackend() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::Init(const BackendOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL could not start: ") + SDL_GetError());
    return false;
  }
  width_ = options.width;
  height_ = options.height;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                             height_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    Log::Error(std::string("SDL could not open a window: ") + SDL_GetError());
    return false;
  }
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

bool SdlBackend::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      width_ = e.window.data1;
      height_ = e.window.data2;
    }
  }
  return true;
}

double SdlBackend::NextFrameDelta() {
  const unsigned long long now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  frameStart_ = now;
  return dt;
}

void SdlBackend::EndFrame(int targetFrameRate) {
  if (targetFrameRate <= 0) return;
  const double budget = 1.0 / targetFrameRate;
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace eng
