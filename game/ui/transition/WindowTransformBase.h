#pragma once
// One kind of window transition. Play stores the end action and starts DoPlay.
#include <functional>

class Window;

class WindowTransformBase {
 public:
  virtual ~WindowTransformBase() = default;
  // Nothing happens (not even the end action) when win is missing.
  void Play(Window* win, std::function<void()> _OnEnd);

 protected:
  virtual void DoPlay(Window* win) {}
  void ExcuteOnEnd();
  std::function<void()> OnEnd;
};
