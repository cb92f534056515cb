#pragma once
// Conversions between screen pixels (origin bottom-left, y up) and rect or world space (design
// units), through the root canvas the rect is drawn by. The camera argument is accepted for the
// canvases that name one; the mapping itself always comes from the canvas and its scaler.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The point in rect's local space (relative to its pivot) under a screen point.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screen, const Camera* cam,
                                                 glm::vec2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screen, const Camera* cam,
                                                 glm::vec3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screen,
                                           const Camera* cam = nullptr);
  // A world point (design units) in screen pixels; through cam's canvas, or the first root canvas.
  static glm::vec2 WorldToScreenPoint(const Camera* cam, const glm::vec3& world);
};

}  // namespace eng
