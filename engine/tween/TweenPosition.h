#pragma once
// Moves its object from `from` to `to`: local position by default, world position with worldSpace.
#include <glm/vec3.hpp>

#include "engine/tween/Tweener.h"

namespace eng {

class TweenPosition : public Tweener {
 public:
  glm::vec3 from{0, 0, 0};
  glm::vec3 to{0, 0, 0};
  bool worldSpace = false;

  void Fields(FieldVisitor& v) override;
  glm::vec3 value() const;
  void SetValue(const glm::vec3& p);
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }

  // Gets or adds the tween on go and plays it from the current position to pos over duration.
  static TweenPosition* Begin(GameObject* go, float duration, const glm::vec3& pos, bool worldSpace = false);

 protected:
  void OnUpdate(float v, bool finished) override;
};

}  // namespace eng
