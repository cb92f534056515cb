/*
 * Forwards component requests to the owning GameObject and the current Engine, which keep the
 * actual state. Delayed calls and coroutines live in the Engine, filed under this component's
 * pointer, so cancelling by component finds them again. Each forwarder copes with having no Engine
 * by doing nothing or returning an empty result.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::objectName() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

// Hooks fire only once the component is awoken and its object is active; until then just the flag
// changes, and GameObject::RefreshActive reads it later. enableCalled_ keeps OnEnable and
// OnDisable strictly paired.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!awoken_ || gameObject_ == nullptr || !gameObject_->activeInHierarchy() || destroyed()) return;
  if (value && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
  } else if (!value && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy() && !destroyed();
}

// A visitor that writes here sets the flag directly, so no OnEnable or OnDisable runs as it would
// through SetEnabled.
void Component::Fields(FieldVisitor& v) { v("enabled", enabled_); }

std::string Component::TypeName() const { return ComponentRegistry::NameOf(typeid(*this)); }

// Engine ids start at 1, so 0 means nothing was scheduled.
std::uint64_t Component::Invoke(float seconds, std::function<void()> fn) {
  Engine* e = Engine::Current();
  if (e == nullptr || destroyed()) return 0;
  return e->AddDelayedCall(this, seconds, std::move(fn));
}

void Component::CancelInvoke(std::uint64_t id) {
  if (Engine* e = Engine::Current()) e->CancelDelayedCall(id);
}

void Component::CancelInvoke() {
  if (Engine* e = Engine::Current()) e->CancelDelayedCalls(this);
}

bool Component::IsInvoking() const {
  Engine* e = Engine::Current();
  return e != nullptr && e->HasDelayedCalls(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  Engine* e = Engine::Current();
  if (e == nullptr || destroyed()) return {};
  return e->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  if (Engine* e = Engine::Current()) e->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
  if (Engine* e = Engine::Current()) e->StopRoutines(this);
}

}  // namespace eng
