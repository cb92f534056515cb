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
}

void RectTransform::StretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
}

glm::vec2 RectTransform::parentSize() const {
  auto* p = dynamic_cast<RectTransform*>(parent());
  return p ? p->rect().size() : glm::vec2(0, 0);
}

Rect RectTransform::rect() const {
  glm::vec2 ps = parentSize();
  glm::vec2 size = ps * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  glm::vec2 ps = parentSize();
  sizeDelta_[axis] = size - ps[axis] * (anchorMax_[axis] - anchorMin_[axis]);
}

glm::vec2 RectTransform::anchorReference() const {
  auto* p = dynamic_cast<RectTransform*>(parent());
  if (!p) return {0, 0};
  Rect pr = p->rect();
  glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + pr.size() * a;
}

glm::vec3 RectTransform::localPosition() const {
  glm::vec2 p = anchorReference() + anchoredPosition_;
  return {p.x, p.y, localPosition_.z};
}

void RectTransform::SetLocalPosition(const glm::vec3& p) {
  anchoredPosition_ = glm::vec2(p.x, p.y) - anchorReference();
  localPosition_.z = p.z;
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {glm::vec3(r.xMin(), r.yMin(), 0), glm::vec3(r.xMin(), r.yMax(), 0), glm::vec3(r.xMax(), r.yMax(), 0),
          glm::vec3(r.xMax(), r.yMin(), 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  glm::mat4 m = localToWorldMatrix();
  for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1.f));
  return c;
}

}  // namespace eng

#include "engine/core/ComponentRegistry.h"
namespace eng {
ENG_REGISTER_COMPONENT(RectTransform)
}
