#pragma once
// A transform laid out in its parent's rectangle: anchors (fractions of the parent rect), a pivot
// (fraction of its own rect), an anchored position (pivot offset from the anchor reference point)
// and a size delta (size beyond what the anchors span). Units are design units.
#include <array>
#include <glm/vec2.hpp>

#include "engine/core/Transform.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const glm::vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

class RectTransform : public Transform {
 public:
  RectTransform() { isRect_ = true; }
  void Fields(FieldVisitor& v) override;

  const glm::vec2& anchorMin() const { return anchorMin_; }
  const glm::vec2& anchorMax() const { return anchorMax_; }
  const glm::vec2& pivot() const { return pivot_; }
  const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
  const glm::vec2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const glm::vec2& v) { Assign(anchorMin_, v); }
  void SetAnchorMax(const glm::vec2& v) { Assign(anchorMax_, v); }
  void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    Assign(anchorMin_, min);
    Assign(anchorMax_, max);
  }
  void SetPivot(const glm::vec2& v) { Assign(pivot_, v); }
  void SetAnchoredPosition(const glm::vec2& v) { Assign(anchoredPosition_, v); }
  void SetSizeDelta(const glm::vec2& v) { Assign(sizeDelta_, v); }
  // Stretches to fill the parent with no margins.
  void StretchToParent();

  // The rectangle in local space, relative to the pivot; kept until this rect or a parent changes.
  const Rect& rect() const {
    Refresh();
    return rect_;
  }
  glm::vec2 size() const { return rect().size(); }
  // Sets the size along an axis (0 x, 1 y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  void SetSize(const glm::vec2& size) {
    SetSizeWithCurrentAnchors(0, size.x);
    SetSizeWithCurrentAnchors(1, size.y);
  }
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  std::array<glm::vec3, 4> GetLocalCorners() const;

  // The local position follows from the parent rect, anchors and anchored position.
  glm::vec3 localPosition() const override;
  void SetLocalPosition(const glm::vec3& p) override;

  // Size of the parent's rect; a root rect (a canvas) has its own size as the reference.
  glm::vec2 parentSize() const;

 protected:
  void RefreshOwn() const override;

 private:
  glm::vec2 anchorReference() const;  // anchor point for the pivot, in the parent's local space
  // Kept values: the rect and the anchor reference, both from the parent's rect.
  mutable Rect rect_;
  mutable glm::vec2 anchorReference_{0, 0};
  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchoredPosition_{0, 0};
  glm::vec2 sizeDelta_{100, 100};
};

}  // namespace eng
