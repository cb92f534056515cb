/*
 * Resizes the object's own rect, one axis at a time, to the minimum or preferred size that
 * LayoutUtility reports for it. An unconstrained axis, or an object without a RectTransform, is
 * left as it is.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace eng {

void ContentSizeFitter::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("horizontalFit", horizontalFit);
  v("verticalFit", verticalFit);
}

void ContentSizeFitter::Fit(int axis) {
  RectTransform* rt = gameObject()->rectTransform();
  if (rt == nullptr) return;
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis, size);
}

ENG_REGISTER_COMPONENT(ContentSizeFitter)

}  // namespace eng
