/*
 * Gathers the children a layout group places, stores the totals it reports for each axis, and
 * turns positions counted from the group's top-left corner into anchors, sizes and anchored
 * positions. The child list is filled in the horizontal input step and reused afterwards, so
 * children added or removed later are not seen until that step runs again.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace eng {

void LayoutGroup::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("paddingLeft", padding.left);
  v("paddingRight", padding.right);
  v("paddingTop", padding.top);
  v("paddingBottom", padding.bottom);
  v("childAlignment", childAlignment);
}

RectTransform* LayoutGroup::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

void LayoutGroup::CollectChildren() {
  rectChildren_.clear();
  for (auto& ch : gameObject()->children()) {
    if (ch->destroyed() || !ch->activeInHierarchy()) continue;
    RectTransform* rt = ch->rectTransform();
    if (rt == nullptr || LayoutUtility::IgnoresLayout(rt)) continue;
    rectChildren_.push_back(rt);
  }
}

// An override has to call this or CollectChildren itself, or it works on the previous list.
void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // Reads the enum as numbered row by row, three to a row: value 5 gives 1 across and 0.5 down.
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = rectTransform()->rect().size()[axis];
  const float surplus = available - required;
  // With 300 available, 200 required, left padding 10 and centred children, the start is 10 + 100
  // * 0.5 = 60. When the children do not fit, the surplus is negative and any alignment but 0
  // moves the start back.
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
  if (child == nullptr) return;
  // Anchored to the top-left corner: x grows to the right, y downwards from the top.
  child->SetAnchors({0, 1}, {0, 1});
  glm::vec2 sd = child->sizeDelta();
  sd[axis] = size;
  child->SetSizeDelta(sd);
  glm::vec2 ap = child->anchoredPosition();
  // The anchored position belongs to the pivot, and pos counts downwards on y: pos 10, size 40 and
  // pivot 0.5 give 30 on x but -30 on y.
  ap[axis] = axis == 0 ? pos + size * child->pivot()[axis] : -pos - size * (1.f - child->pivot()[axis]);
  child->SetAnchoredPosition(ap);
}

}  // namespace eng
