#include "game/effects/EffectMath.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace effects {

void LookAt(eng::Transform* t, const glm::vec3& worldPoint) {
  if (t == nullptr) return;
  const glm::vec3 d = worldPoint - t->position();
  const float len = glm::length(d);
  if (len < 1e-6f) return;
  const glm::vec3 dir = d / len;
  // Looking straight up or down: take the old forward's world z as the up hint instead.
  const glm::vec3 up = std::abs(dir.y) > 0.9999f ? glm::vec3(0, 0, dir.y > 0 ? -1.f : 1.f) : glm::vec3(0, 1, 0);
  t->SetRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace effects
