#pragma once
// Replays a tween now and then: every tweenCd seconds (fixed steps, whatever the game is doing) it
// draws r in [0, 100) and plays the tween from its beginning when r <= tweenPercent.
#include "engine/core/Component.h"
#include "engine/tween/Tweener.h"

class CgRandomTween : public eng::Component {
 public:
  eng::Ref<eng::Tweener> tweener;
  int tweenCd = 1;
  int tweenPercent = 50;
  bool isBegineTween = false;
  float curTime = 0;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
};
