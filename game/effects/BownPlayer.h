#pragma once
// Drives a pooled effect template: each time the effect is shown every tween below it starts over
// from its beginning, and after lifeTime seconds the effect goes back to its pool (through its
// BownEffect marker; an effect without one is only hidden). The time is counted on the same
// unscaled clock as the tweens, so a paused game still clears its effects. Tweens in the template are left disabled
// so that nothing plays before the effect is shown.
#include "engine/core/Component.h"

class BownPlayer : public eng::Component {
 public:
  float lifeTime = 1;
  bool autoReturn = true;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  // After the frame's tweens, so their last frame is drawn before the effect is put away.
  void LateUpdate() override;
  // Restarts every tween of the effect; OnEnable does this by itself.
  void Replay();

 private:
  double shownAt_ = 0;
};

// Turns its object about z at `speed` degrees per second (unscaled time, as tweens run).
class BownSpin : public eng::Component {
 public:
  float speed = 90;

  void Fields(eng::FieldVisitor& v) override;
  void Update() override;
};
