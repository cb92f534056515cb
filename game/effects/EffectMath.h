#pragma once
// Small geometry helpers shared by the motion components.
#include <glm/vec3.hpp>

namespace eng {
class Transform;
}

namespace effects {

// Turns t so that its forward axis (+z) points at a world position, keeping world up (+y) as up
// where it can; nothing happens when the point is where t is.
void LookAt(eng::Transform* t, const glm::vec3& worldPoint);

}  // namespace effects
