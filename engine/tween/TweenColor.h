#pragma once
// Fades the colour of the graphic on its object (see TweenTarget.h) from `from` to `to`, alpha
// included. Channels are not clamped here: a drawn colour is capped at 1 where it is drawn.
#include "engine/core/Color.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/Tweener.h"

namespace eng {

class TweenColor : public Tweener {
 public:
  Color from = Color::White();
  Color to = Color::White();

  void Fields(FieldVisitor& v) override;
  Color value();
  void SetValue(const Color& c);
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }

  static TweenColor* Begin(GameObject* go, float duration, const Color& color);

 protected:
  void OnUpdate(float v, bool finished) override;

 private:
  TweenTargetSlot target_;
};

}  // namespace eng
