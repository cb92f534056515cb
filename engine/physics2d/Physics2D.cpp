#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat2x2.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"

namespace eng {

namespace {

std::vector<BoxCollider2D*>& Colliders() {
  static std::vector<BoxCollider2D*> colliders;
  return colliders;
}

[[maybe_unused]] const bool registeredReset = (RegisterProcessReset([] { Colliders().clear(); }), true);

// Points on a box's edge count as inside, within a tolerance relative to the box, so that an edge
// computed through a rotation still touches.
constexpr float kEdgeTolerance = 1e-5f;

struct Candidate {
  float t = 0;           // ray parameter in units of the world direction given
  glm::vec2 normal{0};   // local-space outward normal of the entry face; zero for a start inside
};

// Slab test of a local-space ray against a box [lo, hi]. t runs over [0, tMax].
bool SlabTest(const glm::vec2& o, const glm::vec2& d, const glm::vec2& lo, const glm::vec2& hi, float tMax,
              float tol, Candidate& out) {
  float tEnter = 0;
  float tExit = tMax;
  glm::vec2 normal{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    const float a = lo[axis] - tol;
    const float b = hi[axis] + tol;
    if (d[axis] == 0.f) {
      if (o[axis] < a || o[axis] > b) return false;
      continue;
    }
    const float inv = 1.f / d[axis];
    float t0 = (a - o[axis]) * inv;
    float t1 = (b - o[axis]) * inv;
    float sign = -1.f;  // entering through the low face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      normal = glm::vec2(0);
      normal[axis] = sign;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  out.t = tEnter;
  out.normal = normal;
  return true;
}

}  // namespace

Transform* RaycastHit2D::transform() const {
  BoxCollider2D* c = collider.get();
  return c ? c->transform() : nullptr;
}

void Physics2D::Add(BoxCollider2D* collider) { Colliders().push_back(collider); }

void Physics2D::Remove(BoxCollider2D* collider) { std::erase(Colliders(), collider); }

int Physics2D::activeColliderCount() { return static_cast<int>(Colliders().size()); }

RaycastHit2D Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                std::uint32_t layerMask) {
  return Raycast(origin, direction, distance, layerMask, nullptr, nullptr);
}

RaycastHit2D Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                std::uint32_t layerMask, RaycastFilter accept, const void* context) {
  RaycastHit2D best;
  if (!(distance >= 0)) return best;  // negative or NaN
  const float dirLength = glm::length(direction);
  const glm::vec2 dir = dirLength > 0 ? direction / dirLength : glm::vec2(0);
  BoxCollider2D* bestCollider = nullptr;
  float bestT = 0;
  glm::vec2 bestWorldNormal{0};

  for (BoxCollider2D* c : Colliders()) {
    if (!c->isActiveAndEnabled()) continue;  // destroyed this frame, not yet disabled
    GameObject* go = c->gameObject();
    const int layer = go->layer();
    if (layer < 0 || layer >= 32 || (layerMask & (1u << layer)) == 0) continue;
    if (accept != nullptr && !accept(*c, context)) continue;

    // The box's local plane maps onto the world's x/y plane by a 2D affine map.
    const glm::mat4 m = c->transform()->localToWorldMatrix();
    const glm::mat2 a(m[0][0], m[0][1], m[1][0], m[1][1]);
    const float det = glm::determinant(a);
    if (std::fabs(det) < 1e-12f) continue;  // squashed flat: nothing to hit
    const glm::mat2 inv = glm::inverse(a);
    const glm::vec2 lo0 = c->offset() - c->size() * 0.5f;
    const glm::vec2 hi0 = c->offset() + c->size() * 0.5f;
    const glm::vec2 lo = glm::min(lo0, hi0);
    const glm::vec2 hi = glm::max(lo0, hi0);
    const glm::vec2 localOrigin = inv * (origin - glm::vec2(m[3][0], m[3][1]));
    const glm::vec2 localDir = inv * dir;
    const float tol = kEdgeTolerance * std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});

    const float tLimit = bestCollider ? std::min(distance, bestT) : distance;
    Candidate cand;
    if (!SlabTest(localOrigin, localDir, lo, hi, tLimit, tol, cand)) continue;
    // Affine maps keep the ray parameter, so t is already a world distance along the unit dir.
    if (bestCollider && cand.t >= bestT) continue;
    bestCollider = c;
    bestT = cand.t;
    if (cand.normal == glm::vec2(0)) {
      bestWorldNormal = dirLength > 0 ? -dir : glm::vec2(0);
    } else {
      // Normals map by the inverse transpose.
      glm::vec2 n = glm::transpose(inv) * cand.normal;
      const float len = glm::length(n);
      bestWorldNormal = len > 0 ? n / len : glm::vec2(0);
    }
    if (bestT == 0) break;  // nothing comes before the origin
  }

  if (bestCollider) {
    best.collider = bestCollider;
    best.distance = bestT;
    best.point = origin + dir * bestT;
    best.normal = bestWorldNormal;
    best.fraction = std::isfinite(distance) && distance > 0 ? bestT / distance : 0.f;
  }
  return best;
}

}  // namespace eng
