#include "engine/backend/headless/HeadlessBackend.h"

namespace eng {

bool HeadlessBackend::Init(const BackendOptions& options) {
  options_ = options;
  return options.width > 0 && options.height > 0;
}

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace eng
