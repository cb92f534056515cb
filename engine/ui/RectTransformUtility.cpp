/*
 * Converts screen points to world and local space through a canvas, and world points back to the
 * screen. The conversions build on each other: the containment test asks for the local point,
 * which asks for the world point, and a failure at any step makes the callers return false.
 */
#include "engine/ui/RectTransformUtility.h"

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace eng {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screen,
                                                              const Camera* cam, glm::vec3& worldPoint) {
  // Cleared before the checks, so a failed conversion leaves zeros and not an unset value.
  worldPoint = {0, 0, 0};
  if (rect == nullptr || rect->gameObject() == nullptr) return false;
  // The rect's own root canvas comes first; the camera's canvas counts only when there is none.
  Canvas* canvas = Canvas::RootOf(rect->gameObject());
  if (canvas == nullptr && cam != nullptr) canvas = cam->canvas();
  if (canvas == nullptr) return false;
  worldPoint = canvas->ScreenToWorldPoint(screen);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screen,
                                                              const Camera* cam, glm::vec2& localPoint) {
  localPoint = {0, 0};
  glm::vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
  glm::vec3 local = rect->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screen,
                                                        const Camera* cam) {
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
  // The point is in the rect's local space here, so the plain rect test also holds for a rotated
  // or scaled rect.
  return rect->rect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const glm::vec3& world) {
  Canvas* canvas = cam ? cam->canvas() : nullptr;
  if (canvas == nullptr) {
    auto roots = Canvas::RootCanvases();
    if (!roots.empty()) canvas = roots.front();
  }
  // With no canvas at all, the world origin is taken as the middle of the screen: on 800 by 600,
  // world (10, 20) becomes (410, 320).
  if (canvas == nullptr) {
    const glm::vec2 screen = Canvas::ScreenSize();
    return glm::vec2(world.x, world.y) + screen * 0.5f;
  }
  return canvas->WorldToScreenPoint(world);
}

}  // namespace eng
