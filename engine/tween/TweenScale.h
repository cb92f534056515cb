#pragma once
// Scales its object (local scale) from `from` to `to`.
#include <glm/vec3.hpp>

#include "engine/tween/Tweener.h"

namespace eng {

class TweenScale : public Tweener {
 public:
  glm::vec3 from{1, 1, 1};
  glm::vec3 to{1, 1, 1};

  void Fields(FieldVisitor& v) override;
  glm::vec3 value() const;
  void SetValue(const glm::vec3& s);
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }

  static TweenScale* Begin(GameObject* go, float duration, const glm::vec3& scale);

 protected:
  void OnUpdate(float v, bool finished) override;
};

}  // namespace eng
