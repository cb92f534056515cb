/*
 * Creates the offscreen renderer, makes it the current one, and keeps the stored options and
 * Input's screen size in step with its surface.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/backend/render/SdlRenderer.h"
#include "engine/platform/Input.h"

namespace eng {

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() {
  // Another renderer may have become current since Init, so the pointer is cleared only while it
  // is still ours.
  if (renderer_ && CurrentRenderer() == renderer_.get()) SetCurrentRenderer(nullptr);
}

bool HeadlessBackend::Init(const BackendOptions& options) {
  options_ = options;
  if (options.width <= 0 || options.height <= 0) return false;
  renderer_ = SdlRenderer::Offscreen(options.width, options.height);
  if (!renderer_) return false;
  SetCurrentRenderer(renderer_.get());
  Input::SetScreenSize(options.width, options.height);
  return true;
}

Renderer* HeadlessBackend::renderer() { return renderer_.get(); }

bool HeadlessBackend::Resize(int width, int height) {
  // A bad size, a missing renderer or a failed resize returns before any size changes; success
  // keeps the same renderer object, so it isn't registered again.
  if (width <= 0 || height <= 0 || !renderer_ || !renderer_->ResizeOffscreen(width, height)) return false;
  options_.width = width;
  options_.height = height;
  Input::SetScreenSize(width, height);
  return true;
}

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace eng
