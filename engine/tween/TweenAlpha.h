#pragma once
// Fades alpha from `from` to `to`: a group alpha on its object when there is one, else the alpha of
// its graphic's colour (see TweenTarget.h).
#include "engine/tween/TweenTarget.h"
#include "engine/tween/Tweener.h"

namespace eng {

class TweenAlpha : public Tweener {
 public:
  float from = 1;
  float to = 1;

  void Fields(FieldVisitor& v) override;
  float value();
  void SetValue(float alpha);
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }

  static TweenAlpha* Begin(GameObject* go, float duration, float alpha);

 protected:
  void OnUpdate(float v, bool finished) override;

 private:
  TweenTargetSlot target_;
};

}  // namespace eng
