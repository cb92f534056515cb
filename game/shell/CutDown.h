#pragma once
// A countdown in fixed steps: StartCutDown(s, loop) counts s seconds down and raises OnTimeEnd when
// they run out, once or (looping) every s seconds. DoTimeChange runs each step before the time is
// reduced, so a display shows the time at the start of the step. Times come from prefabs and callers
// alike: a negative or NaN time counts as 0 and anything above kMaxSeconds as kMaxSeconds.
#include <functional>

#include "game/shell/GameElement.h"

class CutDown : public GameElement {
 public:
  static constexpr float kMaxSeconds = 1e8f;  // about three years; whole seconds still fit an int
  static float ClampSeconds(float s);

  std::function<void(CutDown*)> OnTimeEnd;
  float second = 0;
  float curSecond = 0;
  bool isLoop = false;
  bool isStop = true;

  void StartCutDown(float s, bool loop);
  void Stop() { isStop = true; }
  void Continue() { isStop = false; }

  void Fields(eng::FieldVisitor& v) override;

 protected:
  virtual void DoTimeChange() {}
  void DoFixedUpdate() override;
};
