#pragma once
// The running engine: the scene, the clock, and the frame loop. One frame runs
//   fixed steps (0.02 s each, as many as the accumulated time allows, capped),
//   input, Start + Update, routines waiting for the next frame, delayed calls,
//   LateUpdate, rendering, routines waiting for the end of the frame, pending destroys.
// Exactly one Engine exists at a time; Engine::Get() reaches it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;
class GameObject;
class Scene;
class Transform;
class KeyValueStore;

struct FrameClock {
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;  // a longer frame counts as this long
  int maxFixedStepsPerFrame = 8;        // catch-up cap; the rest of the backlog is dropped
  int frameCount = 0;
  bool inFixedStep = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* Current();

  Scene& scene() { return *scene_; }
  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }

  // Runs one frame that lasted deltaSeconds. Returns the number of fixed steps it ran.
  int Frame(double deltaSeconds);

  // Backend hooks: input is polled and dispatched, then the scene is drawn.
  void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
  void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
  // Extra per-frame work owned by an engine module (the event system, tween ticking, audio).
  int AddFrameHook(std::function<void()> hook);
  void RemoveFrameHook(int id);

  // Application state.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  int targetFrameRate = 60;

  // Data folder (store, logs, downloads); the key-value store opens there on first use.
  void SetDataDir(const std::filesystem::path& dir);
  const std::filesystem::path& dataDir() const { return dataDir_; }
  KeyValueStore& store();

  // Destroys every root not marked to survive scene changes.
  void UnloadScene();

  // Lifecycle plumbing used by GameObject/Component.
  void RegisterLive(Component* c);
  void QueueDestroy(GameObject* go);
  void QueueDestroy(Component* c);
  std::uint64_t AddDelayedCall(Component* host, float seconds, std::function<void()> fn);
  void CancelDelayedCall(std::uint64_t id);
  void CancelDelayedCalls(const Component* host);
  bool HasDelayedCalls(const Component* host) const;
  RoutineHandle StartRoutine(Component* host, Routine routine);
  void StopRoutine(const RoutineHandle& h);
  void StopRoutines(const Component* host);
  // Starts a routine that belongs to another routine (co_await of a nested routine).
  std::shared_ptr<RoutineState> StartChildRoutine(Component* host, Routine::Handle h);
  Component* currentRoutineHost() const { return currentRoutineHost_; }
  // Routines whose awaited work (a download) has finished and that resume at this frame's routine
  // step: what they do with it (use the result, or try again) has not happened yet.
  std::size_t finishedAwaitCount() const;

  // Number of components taking part in the loop (for diagnostics and tests).
  std::size_t liveComponentCount() const;

 private:
  struct Delayed;
  void RunStarts();
  void RunFixedStep();
  void StepRoutines(bool endOfFrame);
  void RunDelayedCalls();
  void FlushDestroys();
  void DestroyObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void EndComponent(Component* c);
  void RunDestroyHooks(GameObject* go, std::vector<Component*>& doomed);
  bool Resume(const std::shared_ptr<RoutineState>& s);
  void File(const std::shared_ptr<RoutineState>& s);

  std::unique_ptr<Scene> scene_;
  FrameClock clock_;
  double accumulator_ = 0;
  std::vector<Component*> live_;
  bool liveDirty_ = false;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::vector<std::unique_ptr<Delayed>> delayed_;
  std::uint64_t nextDelayedId_ = 1;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  Component* currentRoutineHost_ = nullptr;
  std::function<void()> inputHook_;
  std::function<void()> renderHook_;
  std::vector<std::pair<int, std::function<void()>>> frameHooks_;
  int nextHookId_ = 1;
  bool inEndOfFrame_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  std::filesystem::path dataDir_;
  std::unique_ptr<KeyValueStore> store_;
};

// Copies a template (or a live object) under parent: serialized fields only, references inside the
// copied subtree point into the copy, references outside are kept. Awake runs on the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
void Destroy(GameObject* go);
void Destroy(Component* c);

}  // namespace eng
