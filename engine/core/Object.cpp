/*
 * Gives each object a process-wide id and a shared handle, whose target is cleared on destruction
 * so that Refs read null.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(nextInstanceId++), handle_(std::make_shared<ObjectHandle>()) {
  handle_->target = this;
}

Object::~Object() { handle_->target = nullptr; }

void Object::MarkDestroyed() {
  destroyed_ = true;
  handle_->target = nullptr;
}

}  // namespace eng
