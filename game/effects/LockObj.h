#pragma once
// Follows a target: every frame its position is the target's plus `distance` (local positions when
// isLocalPosition, world ones otherwise), optionally turned to look at the target.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class LockObj : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;
  glm::vec3 distance{0, 0, 0};
  bool isLocalPosition = true;
  bool isLookAt = false;

  void Fields(eng::FieldVisitor& v) override;
  // After the frame's Update, so a target moved this frame is followed this frame.
  void LateUpdate() override;
};
