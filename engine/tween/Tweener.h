#pragma once
// Base of the tweens: a factor that runs from 0 to 1 (forward) or back (reverse) over `duration`
// seconds after `delay`, eased, and handed to the subclass, which maps it from `from` to `to`.
//
// The component's enabled flag is its playing flag: an enabled tween ticks every frame and disables
// itself when a play ends, then calls its finished callbacks. A tween enabled in a prefab therefore
// plays by itself once its object is live; disable it there to start it from code.
//
//   PlayForward / PlayReverse  go on from the current factor toward 1 / 0 (no rewind)
//   ResetToBeginning           puts the factor at the start of the current direction and samples it;
//                              the next play waits `delay` again
//   Restart(forward)           the usual "play from the start": direction, reset, play
//
// Time counts from the frame a play is requested in: a play asked for before that frame's Update
// is sampled at its start value in that Update, and a 1 s tween ends 60 frames later at 60 fps.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenEase { Linear, EaseIn, EaseOut, EaseInOut };

class Tweener : public Component {
 public:
  TweenStyle style = TweenStyle::Once;
  TweenEase method = TweenEase::Linear;
  float delay = 0;
  float duration = 1;
  // Real time by default, so a paused game (time scale 0) still animates its menus.
  bool ignoreTimeScale = true;

  void Fields(FieldVisitor& v) override;

  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Toggle() { Play(direction_ < 0); }
  void ResetToBeginning();
  void Restart(bool forward = true);
  // Maps a factor in 0..1 through the easing to the tween's value and applies it.
  void Sample(float factor, bool finished);

  float tweenFactor() const { return factor_; }
  void SetTweenFactor(float factor);
  // +1 forward, -1 in reverse.
  int direction() const { return direction_; }
  bool isPlaying() const { return isActiveAndEnabled(); }

  // Called, in the order added, each time a play ends (never for Loop and PingPong).
  void AddOnFinished(std::function<void()> fn);
  void SetOnFinished(std::function<void()> fn);  // replaces every callback; null leaves none
  void ClearOnFinished() { onFinished_.clear(); }
  std::size_t onFinishedCount() const { return onFinished_.size(); }
  // The tween whose finished callbacks are running (null outside them).
  static Tweener* current();

  // The eased value of a linear factor.
  static float Ease(TweenEase method, float factor);

  // Gets or adds a T on go and starts it over duration seconds from the beginning, forward. Its
  // finished callbacks are kept; the caller sets from/to. A duration of 0 or less ends at once.
  template <class T>
  static T* Begin(GameObject* go, float duration) {
    if (go == nullptr) return nullptr;
    T* t = go->GetComponent<T>();
    if (t == nullptr) t = go->AddComponent<T>();
    t->PrepareBegin(duration);
    return t;
  }

  void OnEnable() override;
  void Update() override;

 protected:
  virtual void OnUpdate(float value, bool finished) = 0;
  // Ends a Begin: samples at once when there is nothing to animate.
  void FinishBegin();

 private:
  void PrepareBegin(float duration);
  void Tick(double dt);
  void Finished();
  double Now() const;

  float factor_ = 0;
  int direction_ = 1;
  bool started_ = false;   // delay already waited for this play
  double delayLeft_ = 0;
  double lastTime_ = 0;    // clock reading of the last tick (or of the play request)
  bool clockValid_ = false;
  std::vector<std::function<void()>> onFinished_;
};

}  // namespace eng
