#pragma once
// 2D ray queries against box colliders in the world's x/y plane. A query walks the colliders that are
// enabled right now (kept in a list as they are enabled and disabled) and allocates nothing.
#include <cstdint>
#include <limits>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"

namespace eng {

class BoxCollider2D;
class Transform;

struct RaycastHit2D {
  Ref<BoxCollider2D> collider;  // reads null once the collider is destroyed
  glm::vec2 point{0, 0};        // world space
  glm::vec2 normal{0, 0};       // unit surface normal at point; against the ray for a start inside
  float distance = 0;           // along the ray from its origin, world units
  float fraction = 0;           // distance / the query's distance (0 for an unbounded query)

  explicit operator bool() const { return collider.get() != nullptr; }
  Transform* transform() const;
};

class Physics2D {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
  // Every layer but 2, "Ignore Raycast".
  static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);

  // First collider the ray meets within distance, among objects whose layer is in layerMask.
  // A ray that starts inside a box or on its edge hits it at distance 0 at the origin. The
  // direction need not be unit length; a zero direction only finds a box around the origin.
  static RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              std::uint32_t layerMask = DefaultRaycastLayers);

  // Says whether a collider counts for a filtered query; `context` is the caller's own.
  using RaycastFilter = bool (*)(const BoxCollider2D& collider, const void* context);
  // As above, but colliders the filter refuses are looked through: the first collider the filter
  // accepts is found whatever stands before it. Allocates nothing.
  static RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                              std::uint32_t layerMask, RaycastFilter accept, const void* context);

  // Number of colliders queries can see now.
  static int activeColliderCount();

  // Called by BoxCollider2D as it is enabled and disabled.
  static void Add(BoxCollider2D* collider);
  static void Remove(BoxCollider2D* collider);
};

}  // namespace eng
