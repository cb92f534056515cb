#pragma once
// Clips everything below it to its rect: drawing (through the renderer's clip rect, and graphics
// entirely outside cost nothing) and pointer hits alike. The clip is the rect's screen bounds, so a
// rotated mask clips to the box around it.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace eng {

class RectTransform;

class RectMask2D : public Component {
 public:
  RectMask2D();
  ~RectMask2D() override;
  void Fields(FieldVisitor& v) override;
  RectTransform* rectTransform() const;
  // Whether a screen point lies inside the mask (in its own local space).
  bool ContainsScreenPoint(const glm::vec2& screen) const;
};

}  // namespace eng
