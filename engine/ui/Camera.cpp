/*
 * Converts points through a canvas and picks the scene's main camera. Both conversions look the
 * canvas up on each call, so they follow changes to the canvases' camera references; without a
 * canvas they return the point unchanged. Only x and y are converted, while z passes through.
 */
#include "engine/ui/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace eng {

void Camera::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("backgroundColor", backgroundColor);
  v("depth", depth);
  v("orthographic", orthographic);
}

Canvas* Camera::canvas() const {
  auto canvases = Canvas::RootCanvases();
  for (Canvas* c : canvases)
    if (c->worldCamera.get() == this) return c;
  // The list is sorted by sortingOrder, so the fallback is the canvas with the lowest order.
  return canvases.empty() ? nullptr : canvases.front();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  Canvas* c = canvas();
  if (c == nullptr) return world;
  glm::vec2 s = c->WorldToScreenPoint(world);
  return {s.x, s.y, world.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  Canvas* c = canvas();
  if (c == nullptr) return screen;
  glm::vec3 w = c->ScreenToWorldPoint({screen.x, screen.y});
  return {w.x, w.y, screen.z};
}

namespace {
void CollectCameras(GameObject* go, Camera*& best) {
  if (!go->activeInHierarchy()) return;
  // The strict comparison keeps the first camera found among equal depths: depths 2, 0, 0 give the
  // second one.
  for (Camera* cam : go->GetComponents<Camera>())
    if (cam->enabled() && (best == nullptr || cam->depth < best->depth)) best = cam;
  for (auto& ch : go->children()) CollectCameras(ch.get(), best);
}
}  // namespace

Camera* Camera::main() {
  Engine* e = Engine::Current();
  if (e == nullptr) return nullptr;
  Camera* best = nullptr;
  for (auto& r : e->scene().roots()) CollectCameras(r.get(), best);
  return best;
}

ENG_REGISTER_COMPONENT(Camera)

}  // namespace eng
