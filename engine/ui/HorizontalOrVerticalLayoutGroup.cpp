/*
 * Lays children out in a single row or column. For each axis CalcAlongAxis adds up what the
 * children need and reports the totals, and SetChildrenAlongAxis later divides the actual size
 * using those totals, so the calculation has to come first. Both take the sizes from
 * GetChildSizes, which keeps the measured and the placed sizes consistent. The horizontal and
 * vertical classes differ only in the isVertical flag they pass.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace eng {

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("spacing", spacing);
  v("childForceExpandWidth", childForceExpandWidth);
  v("childForceExpandHeight", childForceExpandHeight);
  v("childControlWidth", childControlWidth);
  v("childControlHeight", childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
  // An uncontrolled child keeps its own size, so minimum and preferred are both its size delta.
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Applies to uncontrolled children too: their slot grows while the child itself keeps its size.
  if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when the axis runs across the stacking direction: a row (isVertical false) on axis 1, or
  // a column on axis 0. Sizes are then combined by maximum instead of being summed.
  const bool alongOtherAxis = isVertical != (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing per child, but only the gaps between children count. Two children of
  // 50 with spacing 10 need 120 - 10 = 110 plus padding.
  if (!alongOtherAxis && !rectChildren_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = rectTransform()->rect().size()[axis];
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignmentOnAxis = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  if (alongOtherAxis) {
    const float innerSize = size - combinedPadding;
    for (RectTransform* child : rectChildren_) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      // A flexible child fills the inner size, others stop at their preferred size, and none goes
      // below its minimum even if it then overflows. With size 200, padding 20 in total, minimum
      // 50 and preferred 100, the result is 180 when flexible and 100 when not. The inner max
      // calls keep the upper bound from falling under min.
      const float required = std::clamp(innerSize, min, flexible > 0 ? std::max(size, min) : std::max(preferred, min));
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // Places the child inside its slot: a slot of 180, a child of 100 and an alignment of 0.5
        // give an offset of 40.
        const float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float itemFlexibleMultiplier = 0;
  const float surplus = size - GetTotalPreferredSize(axis);
  // Space beyond the preferred total either shifts the whole block by its alignment, when nothing
  // is flexible, or is shared by flexible weight. A surplus of 100 over weights 1 and 3 gives a
  // multiplier of 25, so the children gain 25 and 75.
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
    else if (GetTotalFlexibleSize(axis) > 0)
      itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Equal totals would divide by zero. Otherwise this tells how far the size lies between them:
  // totals of 100 and 200 with size 150 give 0.5, and a child with minimum 40 and preferred 80
  // gets 60.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp =
        std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.f, 1.f);
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp;
    childSize += flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Advances by the slot, not by the child's own size, so an uncontrolled child does not shift
    // those after it.
    pos += childSize + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

ENG_REGISTER_COMPONENT(HorizontalLayoutGroup)
ENG_REGISTER_COMPONENT(VerticalLayoutGroup)

}  // namespace eng
