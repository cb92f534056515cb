/*
 * Turns every co_await in a routine into a recorded wait: an await_transform overload stores a
 * WaitKind and its data in the promise, then suspends. It decides nothing about resuming; that is
 * left to whoever steps the handle. A Routine owns its coroutine frame until Release hands it
 * over.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Exception("Routine failed with an unknown exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = WaitKind::EndOfFrame;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::Seconds;
  Engine* e = Engine::Current();
  // With no current engine the clock counts as 0. At time 12, waiting 0.5 s stores 12.5.
  resumeAt = (e ? e->clock().time : 0) + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  until = std::move(w.predicate);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(const Awaitable& a) {
  wait = WaitKind::Awaitable;
  // Only the address is kept, so the object must outlive the wait; the shared_ptr overload fills
  // keepAlive for that.
  awaitable = &a;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& r) {
  wait = WaitKind::Routine;
  Engine* e = Engine::Current();
  // Release empties r, so its destructor cannot destroy the frame the child now runs on.
  Handle h = r.Release();
  if (e && h) child = e->StartChildRoutine(e->currentRoutineHost(), h);
  else if (h) h.destroy();
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineHandle::running() const { return state_ && !state_->finished; }

}  // namespace eng
