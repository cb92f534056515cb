/*
 * Works out a rectangle from anchors, pivot, anchored position and size delta, relative to the
 * parent's rect. RefreshOwn derives rect_ and anchorReference_, on which the position and corner
 * methods build. The setters change the source fields, never these derived values.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace eng {

void RectTransform::Fields(FieldVisitor& v) {
  Transform::Fields(v);
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("anchoredPosition", anchoredPosition_);
  v("sizeDelta", sizeDelta_);
  // The visitor may have written the fields directly, without going through Assign.
  MarkChanged();
}

void RectTransform::StretchToParent() {
  Assign(anchorMin_, glm::vec2(0, 0));
  Assign(anchorMax_, glm::vec2(1, 1));
  Assign(sizeDelta_, glm::vec2(0, 0));
  Assign(anchoredPosition_, glm::vec2(0, 0));
}

namespace {
// The parent's rect when the parent is a rect; it is up to date when this is called.
const RectTransform* RectParent(const Transform* t) {
  Transform* p = t->parent();
  return p != nullptr && p->isRect() ? static_cast<const RectTransform*>(p) : nullptr;
}
}  // namespace

glm::vec2 RectTransform::parentSize() const {
  const RectTransform* p = RectParent(this);
  return p ? p->rect().size() : glm::vec2(0, 0);
}

// With a parent 200 wide from x = -100, anchors 0.25 to 0.75, pivot 0.5 and sizeDelta 10, the
// width is 200 * 0.5 + 10 = 110, rect_ starts at x = -55 and the anchor reference is -100 + 200 *
// 0.5 = 0. Without a rect parent the size is just sizeDelta_.
void RectTransform::RefreshOwn() const {
  const RectTransform* p = RectParent(this);
  glm::vec2 ps(0, 0);
  if (p != nullptr) {
    const Rect& pr = p->rect();
    ps = pr.size();
    glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    anchorReference_ = pr.min() + pr.size() * a;
  } else {
    anchorReference_ = {0, 0};
  }
  glm::vec2 size = ps * (anchorMax_ - anchorMin_) + sizeDelta_;
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Solves RefreshOwn's size formula for sizeDelta_: a width of 110 with 100 between the anchors
// stores 10.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  glm::vec2 ps = parentSize();
  glm::vec2 d = sizeDelta_;
  d[axis] = size - ps[axis] * (anchorMax_[axis] - anchorMin_[axis]);
  Assign(sizeDelta_, d);
}

glm::vec2 RectTransform::anchorReference() const {
  Refresh();
  return anchorReference_;
}

// x and y are derived from the anchors; only z is read from the stored localPosition_.
glm::vec3 RectTransform::localPosition() const {
  glm::vec2 p = anchorReference() + anchoredPosition_;
  return {p.x, p.y, localPosition_.z};
}

void RectTransform::SetLocalPosition(const glm::vec3& p) {
  Assign(anchoredPosition_, glm::vec2(p.x, p.y) - anchorReference());
  if (!SameBits(localPosition_.z, p.z)) {
    localPosition_.z = p.z;
    MarkChanged();
  }
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect& r = rect();
  return {glm::vec3(r.xMin(), r.yMin(), 0), glm::vec3(r.xMin(), r.yMax(), 0), glm::vec3(r.xMax(), r.yMax(), 0),
          glm::vec3(r.xMax(), r.yMin(), 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  const glm::mat4& m = localToWorldMatrix();
  for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1.f));
  return c;
}

}  // namespace eng

#include "engine/core/ComponentRegistry.h"
namespace eng {
ENG_REGISTER_COMPONENT(RectTransform)
}
