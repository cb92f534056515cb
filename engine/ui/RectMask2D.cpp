/*
 * Tells Canvas that raycast targets changed when a mask is created or destroyed, and tests screen
 * points against the mask's own rect.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIWalk.h"

namespace eng {

RectMask2D::RectMask2D() {
  SetUiRole(kUiRectMask);
  Canvas::NoteRaycastTargetsChanged();
}
RectMask2D::~RectMask2D() { Canvas::NoteRaycastTargetsChanged(); }

void RectMask2D::Fields(FieldVisitor& v) { Component::Fields(v); }

RectTransform* RectMask2D::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

// The point is converted into the rect's local space first, so a rotated mask is tested along its
// own edges.
bool RectMask2D::ContainsScreenPoint(const glm::vec2& screen) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screen, nullptr);
}

ENG_REGISTER_COMPONENT(RectMask2D)

}  // namespace eng
