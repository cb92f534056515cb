#pragma once
// The camera a canvas names. UI is drawn by the canvas itself (design units to screen pixels through
// its scaler), so the camera only carries a clear colour and an order, and converts points through
// the canvas that names it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace eng {

class Canvas;

class Camera : public Component {
 public:
  void Fields(FieldVisitor& v) override;

  Color backgroundColor{0, 0, 0, 1};
  int depth = 0;
  bool orthographic = true;

  // World (design units) to screen pixels and back, through this camera's canvas.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // The root canvas that names this camera, else the first root canvas of the scene.
  Canvas* canvas() const;

  // First active, enabled camera of the scene (lowest depth).
  static Camera* main();
};

}  // namespace eng
