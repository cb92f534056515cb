#pragma once
// Routines: C++20 coroutines hosted by a component and stepped by the frame loop.
//   eng::Routine Blink() { while (true) { Toggle(); co_await eng::WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
// A routine stops (its frame is destroyed) when its host is destroyed or its object deactivated.
#include <functional>
#include <memory>

#include "engine/core/Compat.h"

namespace eng {

// Anything a routine can wait on that finishes by itself (a web request, a download).
class Awaitable {
 public:
  virtual ~Awaitable() = default;
  virtual bool IsDone() const = 0;
};

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> predicate;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, Awaitable, Routine };

struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    std::function<bool()> until;
    const Awaitable* awaitable = nullptr;
    std::shared_ptr<const Awaitable> keepAlive;
    std::shared_ptr<RoutineState> child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(const Awaitable& a);
    template <class T>
    std::suspend_always await_transform(std::shared_ptr<T> a) {
      keepAlive = a;
      return await_transform(static_cast<const Awaitable&>(*a));
    }
    // Waits for a nested routine, started on the same host.
    std::suspend_always await_transform(Routine&& r);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Returned by StartCoroutine; lets the caller stop one routine or ask whether it ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  const std::shared_ptr<RoutineState>& state() const { return state_; }
  explicit operator bool() const { return state_ != nullptr; }

 private:
  std::shared_ptr<RoutineState> state_;
};

}  // namespace eng
