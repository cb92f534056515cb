#pragma once
// An appear and a disappear tween with an input mask that is up while either plays. Appearing puts
// the disappear tween back at its start first, so the two may animate different properties.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Tweener;
}

class TweenInOutComponent : public eng::Component {
 public:
  std::function<void()> OnTweenInEvent;
  std::function<void()> OnTweenOutEvent;
  eng::Ref<eng::Tweener> tw_in;
  eng::Ref<eng::Tweener> tw_out;
  eng::Ref<eng::GameObject> maskGo;

  void PlayTweenIn();
  void PlayTweenOut();

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
};
