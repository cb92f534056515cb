#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/platform/Input.h"
#include "engine/backend/render/SdlRenderer.h"

namespace eng {

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() {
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

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace eng
