#pragma once
// A virtual joystick on a scroll view: the content is the knob. Dragging moves it as the scroll
// view does, held within _mRadius (half the knob's width plus overSize) of the centre, and reports
// the unit direction of the knob through onDrag.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/ui/ScrollRect.h"

class KelJoy : public eng::ScrollRect {
 public:
  std::function<void(glm::vec2)> onDrag;
  float _mRadius = 0;
  static constexpr float Dis = 0.5f;
  int overSize = 20;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDrag(eng::PointerEventData& e) override;
};
