/*
 * Runs the game frame by frame and owns the scene, the store, the running routines and the delayed
 * calls. Frame moves the clock, then calls components, hooks, routines and delayed calls in a
 * fixed order, renders, and flushes queued destroys last. Callbacks may add components or routines
 * in the middle of a walk, so those lists are walked by index. Stopped routines and cancelled
 * calls are only marked, and their entries are erased once a pass is over.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
// Slack in seconds for rounding in summed times, so that a step or call due exactly now does not
// slip to the next frame.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

// host tells whether the component still exists; hostRaw is only compared, to find a component's
// calls, and is not followed.
struct Engine::Delayed {
  std::uint64_t id;
  RefBase host;
  const Component* hostRaw;
  double due;
  std::function<void()> fn;
  bool done = false;
};

Engine::Engine() : scene_(std::make_unique<Scene>()) {
  if (g_current != nullptr) Log::Error("A second Engine was created; the newest one is now current");
  g_current = this;
}

Engine::~Engine() {
  // Routines hold frames that may refer to components: end them before the scene goes.
  for (auto& r : routines_)
    if (r->handle) {
      r->handle.destroy();
      r->handle = {};
    }
  routines_.clear();
  delayed_.clear();
  // The scene goes before the store, and g_current is still set, so components can reach both
  // while they are torn down.
  scene_.reset();
  store_.reset();
  // Destroying an older engine leaves a newer one current.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Get() {
  if (g_current == nullptr) {
    Log::Exception("No Engine exists");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::Current() { return g_current; }

int Engine::AddFrameHook(std::function<void()> hook) {
  int id = nextHookId_++;
  frameHooks_.emplace_back(id, std::move(hook));
  return id;
}

void Engine::RemoveFrameHook(int id) {
  std::erase_if(frameHooks_, [id](auto& p) { return p.first == id; });
}

void Engine::SetDataDir(const std::filesystem::path& dir) {
  dataDir_ = dir;
  // The next store() call opens one in the new folder. References obtained from store() earlier
  // end here.
  store_.reset();
}

KeyValueStore& Engine::store() {
  if (!store_) {
    std::error_code ec;
    // With an error code the call does not throw; the store is constructed whether or not the
    // folder could be made.
    if (!dataDir_.empty()) std::filesystem::create_directories(dataDir_, ec);
    store_ = std::make_unique<KeyValueStore>(dataDir_.empty() ? std::filesystem::path() : dataDir_ / "store.db");
  }
  return *store_;
}

void Engine::UnloadScene() { scene_->Unload(); }

void Engine::RegisterLive(Component* c) {
  // A component that does not tick never enters live_, so the loops here give it no Start, updates
  // or pause calls.
  if (!c->ticks()) return;
  live_.push_back(c);
}

std::size_t Engine::liveComponentCount() const {
  return std::count_if(live_.begin(), live_.end(), [](Component* c) { return c && !c->destroyed(); });
}

// ---- frame ----

int Engine::Frame(double dt) {
  if (dt < 0) dt = 0;
  FrameClock& c = clock_;
  ++c.frameCount;
  c.unscaledDeltaTime = dt;
  // The clamp comes before the scale, and unscaled time skips both. With a maximum of 0.1 and a
  // scale of 2, a dt of 0.5 gives a deltaTime of 0.2 and an unscaledDeltaTime of 0.5.
  double clamped = std::min(dt, c.maximumDeltaTime);
  c.deltaTime = clamped * c.timeScale;
  c.unscaledTime += dt;

  RunStarts();

  // Fixed steps follow game time; a long frame runs at most maxFixedStepsPerFrame of them.
  accumulator_ += c.deltaTime;
  int steps = 0;
  double simTime = c.time;
  // With a step of 0.02, a deltaTime of 0.05 from zero runs two steps and carries 0.01 over. Time
  // reads 0.02 and 0.04 inside the steps and 0.05 after the loop.
  while (accumulator_ + kStepEpsilon >= c.fixedDeltaTime && steps < c.maxFixedStepsPerFrame) {
    accumulator_ -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    c.time = std::min(simTime + c.deltaTime, c.fixedTime);
    c.inFixedStep = true;
    RunFixedStep();
    c.inFixedStep = false;
    ++steps;
  }
  // At the step limit the remaining backlog is dropped; otherwise one slow frame would make the
  // following ones run extra steps too.
  if (steps == c.maxFixedStepsPerFrame && accumulator_ >= c.fixedDeltaTime) accumulator_ = 0;
  // The epsilon can let a step run slightly early and leave a tiny negative remainder.
  if (accumulator_ < 0) accumulator_ = 0;
  c.time = simTime + c.deltaTime;

  if (inputHook_) inputHook_();
  // Components created by the fixed steps or the input hook get their Start before this frame's
  // Update.
  RunStarts();
  // The count is taken once, so components added during an Update wait for a later frame. Slots
  // can be null and are tested each time.
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* comp = live_[i];
    if (comp && comp->started_ && comp->isActiveAndEnabled()) comp->Update();
  }
  for (size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i].second();
  StepRoutines(false);
  RunDelayedCalls();
  // Components added since the Update loop are counted here, but started_ is still false for them,
  // so they get no LateUpdate yet.
  n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* comp = live_[i];
    if (comp && comp->started_ && comp->isActiveAndEnabled()) comp->LateUpdate();
  }
  if (renderHook_) renderHook_();
  StepRoutines(true);
  FlushDestroys();
  return steps;
}

void Engine::RunStarts() {
  // Index loop: a Start may create objects whose Start also runs now.
  for (size_t i = 0; i < live_.size(); ++i) {
    Component* comp = live_[i];
    if (comp && !comp->started_ && comp->isActiveAndEnabled()) {
      // Set before the call, so Start runs once even if it leads back into this loop. A disabled
      // component stays unstarted and is picked up once it is enabled.
      comp->started_ = true;
      comp->Start();
    }
  }
}

void Engine::RunFixedStep() {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* comp = live_[i];
    if (comp && comp->started_ && comp->isActiveAndEnabled()) comp->FixedUpdate();
  }
}

void Engine::SetApplicationPaused(bool paused) {
  // Repeating the current state sends nothing, so components hear only changes. Unlike the
  // updates, this does not wait for Start.
  if (paused_ == paused) return;
  paused_ = paused;
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* comp = live_[i];
    if (comp && comp->isActiveAndEnabled()) comp->OnApplicationPause(paused);
  }
}

// ---- delayed calls ----

std::uint64_t Engine::AddDelayedCall(Component* host, float seconds, std::function<void()> fn) {
  auto d = std::make_unique<Delayed>();
  d->id = nextDelayedId_++;
  d->host.Set(host);
  d->hostRaw = host;
  // Due times follow game time, so a timeScale of 0 holds calls back. A negative delay counts as
  // zero.
  d->due = clock_.time + std::max(0.f, seconds);
  d->fn = std::move(fn);
  std::uint64_t id = d->id;
  delayed_.push_back(std::move(d));
  return id;
}

void Engine::CancelDelayedCall(std::uint64_t id) {
  // Only marks the entry, because RunDelayedCalls may be holding pointers to it at this moment.
  for (auto& d : delayed_)
    if (d->id == id) d->done = true;
}

void Engine::CancelDelayedCalls(const Component* host) {
  for (auto& d : delayed_)
    if (d->hostRaw == host) d->done = true;
}

bool Engine::HasDelayedCalls(const Component* host) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [host](auto& d) { return !d->done && d->hostRaw == host && d->host.object() != nullptr; });
}

void Engine::RunDelayedCalls() {
  // Calls added while these run wait for the next frame.
  std::vector<Delayed*> due;
  for (auto& d : delayed_)
    if (!d->done && d->due <= clock_.time + kStepEpsilon) due.push_back(d.get());
  // Calls run by due time, and those due at the same moment keep the order they were added in.
  std::stable_sort(due.begin(), due.end(), [](Delayed* a, Delayed* b) { return a->due < b->due; });
  for (Delayed* d : due) {
    // An earlier call in this batch may have cancelled this one.
    if (d->done) continue;
    d->done = true;
    if (d->host.object() == nullptr) continue;
    auto fn = std::move(d->fn);
    fn();
  }
  std::erase_if(delayed_, [](auto& d) { return d->done; });
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component* host, Routine routine) {
  // Release hands over the coroutine frame; from here Finish or the engine's destructor destroys
  // it.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->host.Set(host);
  s->hostRaw = host;
  routines_.push_back(s);
  // Runs the routine up to its first wait before returning, so a short one may already be finished
  // when the caller gets the handle.
  Resume(s);
  return RoutineHandle(s);
}

std::shared_ptr<RoutineState> Engine::StartChildRoutine(Component* host, Routine::Handle h) {
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->host.Set(host);
  s->hostRaw = host;
  routines_.push_back(s);
  Resume(s);
  return s;
}

namespace {
// Ends a routine and, through the recursion, the child it waits for. The finished entry stays in
// routines_ until StepRoutines erases it.
void Finish(RoutineState& s) {
  if (s.handle) {
    s.handle.destroy();
    s.handle = {};
  }
  s.finished = true;
  if (s.child && !s.child->finished) Finish(*s.child);
  s.child.reset();
}
}  // namespace

bool Engine::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->finished || !s->handle) return false;
  // Saved and restored because a running routine can start another, which resumes at once inside
  // this call.
  Component* saved = currentRoutineHost_;
  currentRoutineHost_ = static_cast<Component*>(s->host.object());
  // A suspension that sets no wait of its own leaves None, which resumes at the next ordinary
  // pass.
  s->handle.promise().wait = WaitKind::None;
  s->handle.resume();
  currentRoutineHost_ = saved;
  if (s->handle.done()) {
    Finish(*s);
    return false;
  }
  File(s);
  return true;
}

void Engine::File(const std::shared_ptr<RoutineState>& s) {
  auto& p = s->handle.promise();
  // A wait for the end of the frame is met in the same frame, unless it was made during the
  // end-of-frame pass itself: in frame 10 that one becomes ready in frame 11.
  if (p.wait == WaitKind::NextFrame) s->readyFrame = clock_.frameCount + 1;
  else if (p.wait == WaitKind::EndOfFrame) s->readyFrame = clock_.frameCount + (inEndOfFrame_ ? 1 : 0);
  if (p.wait == WaitKind::Routine) {
    s->child = std::move(p.child);
    if (s->child) s->child->parent = s;
  }
}

void Engine::StepRoutines(bool endOfFrame) {
  inEndOfFrame_ = endOfFrame;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // The copy keeps the state alive and valid when a resumed routine adds to routines_ and the
    // vector moves its storage.
    std::shared_ptr<RoutineState> s = routines_[i];
    if (s->finished) continue;
    // A routine does not outlive its component: its frame is destroyed here without being resumed.
    if (s->host.object() == nullptr) {
      Finish(*s);
      continue;
    }
    auto& p = s->handle.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::None: ready = !endOfFrame; break;
      case WaitKind::NextFrame: ready = !endOfFrame && clock_.frameCount >= s->readyFrame; break;
      case WaitKind::EndOfFrame: ready = endOfFrame && clock_.frameCount >= s->readyFrame; break;
      case WaitKind::Seconds: ready = !endOfFrame && clock_.time + kStepEpsilon >= p.resumeAt; break;
      case WaitKind::Until: ready = !endOfFrame && (!p.until || p.until()); break;
      case WaitKind::Awaitable: ready = !endOfFrame && (p.awaitable == nullptr || p.awaitable->IsDone()); break;
      case WaitKind::Routine: ready = !endOfFrame && (!s->child || s->child->finished); break;
    }
    if (!ready) continue;
    // The old wait is cleared before resuming, since the routine writes its next wait into the
    // same promise.
    p.until = nullptr;
    p.awaitable = nullptr;
    p.keepAlive.reset();
    s->child.reset();
    Resume(s);
  }
  inEndOfFrame_ = false;
  std::erase_if(routines_, [](auto& s) { return s->finished; });
}

// Counts routines whose awaited work is done but which have not been resumed yet; the next
// ordinary pass picks them up.
std::size_t Engine::finishedAwaitCount() const {
  std::size_t n = 0;
  for (const auto& s : routines_) {
    if (s->finished || !s->handle) continue;
    const auto& p = s->handle.promise();
    if (p.wait == WaitKind::Awaitable && p.awaitable != nullptr && p.awaitable->IsDone()) ++n;
  }
  return n;
}

void Engine::StopRoutine(const RoutineHandle& h) {
  if (h.state() && !h.state()->finished) Finish(*h.state());
}

void Engine::StopRoutines(const Component* host) {
  for (auto& s : routines_)
    if (!s->finished && s->hostRaw == host) Finish(*s);
}

// ---- destruction ----

void Engine::QueueDestroy(GameObject* go) { pendingObjects_.push_back(go); }
// Queued pointers wait for FlushDestroys at the end of Frame, after rendering and the end-of-frame
// routines.
void Engine::QueueDestroy(Component* c) { pendingComponents_.push_back(c); }

}  // namespace eng
