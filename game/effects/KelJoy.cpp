/*
 * Turns the drag of a scroll view into a joystick. The base class moves the content, then OnDrag
 * pulls it back inside a circle and passes its direction on. Start derives the circle's radius
 * from the knob's size.
 */
#include "game/effects/KelJoy.h"

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RectTransform.h"
#include "game/shell/UtilsEvent.h"

ENG_REGISTER_COMPONENT(KelJoy)

void KelJoy::Fields(eng::FieldVisitor& v) {
  eng::ScrollRect::Fields(v);
  v("_mRadius", _mRadius);
  v("overSize", overSize);
}

void KelJoy::Start() {
  eng::ScrollRect::Start();
  // Replaces a loaded _mRadius: a knob 100 wide with overSize 20 gives 70.
  if (eng::RectTransform* knob = content.get()) _mRadius = knob->rect().width * 0.5f + static_cast<float>(overSize);
}

void KelJoy::OnDrag(eng::PointerEventData& e) {
  eng::ScrollRect::OnDrag(e);
  eng::RectTransform* knob = content.get();
  if (knob == nullptr) return;
  glm::vec2 pos = knob->anchoredPosition();
  const float len = glm::length(pos);
  if (len > _mRadius) {
    // With a radius of 70, a knob at (60, 80) is 100 away and is put back to (42, 56).
    pos = len > 0 ? pos / len * _mRadius : pos;
    knob->SetAnchoredPosition(pos);
  }
  // At the centre there is no direction: report none rather than a division by zero.
  const float l = glm::length(pos);
  UtilsEvent::Excute(onDrag, l > 0 ? pos / l : glm::vec2(0, 0));
}
