#include "engine/ui/Canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"

namespace eng {

void Canvas::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("renderMode", renderMode);
  v("worldCamera", worldCamera);
  v("sortingOrder", sortingOrder);
}

void Canvas::Awake() { UpdateRect(); }
void Canvas::OnEnable() { UpdateRect(); }
void Canvas::Update() { UpdateRect(); }

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    for (Canvas* c : p->GetComponents<Canvas>())
      if (c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const { return RootOf(gameObject()); }

CanvasScaler* Canvas::scaler() const { return GetComponent<CanvasScaler>(); }

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root == nullptr) root = this;
  CanvasScaler* s = root->scaler();
  return s && s->enabled() ? s->ScaleFor(ScreenSize()) : 1.f;
}

glm::vec2 Canvas::size() const {
  if (RectTransform* rt = rectTransform()) return rt->rect().size();
  return ScreenSize();
}

RectTransform* Canvas::rectTransform() const { return gameObject()->rectTransform(); }

void Canvas::UpdateRect() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr || !isRootCanvas()) return;
  const glm::vec2 screen = ScreenSize();
  CanvasScaler* s = scaler();
  const glm::vec2 sz = s && s->enabled() ? s->CanvasSizeFor(screen) : screen;
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta(sz);
  rt->SetLocalRotation(glm::quat(1, 0, 0, 0));
  rt->SetLocalScale({1, 1, 1});
}

glm::mat4 Canvas::canvasToScreen() const {
  const Canvas* root = rootCanvas();
  if (root == nullptr) root = this;
  const glm::vec2 screen = ScreenSize();
  const float s = root->scaleFactor();
  glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(screen * 0.5f, 0.f));
  return glm::scale(m, glm::vec3(s, s, 1.f));
}

glm::vec2 Canvas::WorldToScreenPoint(const glm::vec3& world) const {
  const Canvas* root = rootCanvas();
  if (root == nullptr) root = this;
  glm::vec4 local = root->transform()->worldToLocalMatrix() * glm::vec4(world, 1.f);
  glm::vec4 s = root->canvasToScreen() * glm::vec4(local.x, local.y, 0.f, 1.f);
  return {s.x, s.y};
}

glm::vec3 Canvas::ScreenToWorldPoint(const glm::vec2& screen) const {
  const Canvas* root = rootCanvas();
  if (root == nullptr) root = this;
  glm::vec4 local = glm::inverse(root->canvasToScreen()) * glm::vec4(screen, 0.f, 1.f);
  return glm::vec3(root->transform()->localToWorldMatrix() * glm::vec4(local.x, local.y, 0.f, 1.f));
}

glm::vec2 Canvas::ScreenSize() {
  if (Input::screenWidth() > 0 && Input::screenHeight() > 0)
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
  if (Renderer* r = CurrentRenderer(); r && r->width() > 0 && r->height() > 0)
    return {static_cast<float>(r->width()), static_cast<float>(r->height())};
  return {720.f, 1280.f};
}

namespace {
void CollectRoots(GameObject* go, std::vector<Canvas*>& out) {
  if (go->destroyed() || !go->activeInHierarchy()) return;
  for (Canvas* c : go->GetComponents<Canvas>())
    if (c->enabled()) {
      out.push_back(c);
      return;
    }
  for (auto& ch : go->children()) CollectRoots(ch.get(), out);
}
}  // namespace

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  Engine* e = Engine::Current();
  if (e == nullptr) return out;
  for (auto& r : e->scene().roots()) CollectRoots(r.get(), out);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) {
    c->UpdateRect();
    if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  }
}

Canvas* Canvas::RootOf(const GameObject* go) {
  Canvas* found = nullptr;
  for (const GameObject* g = go; g; g = g->parent())
    for (Canvas* c : g->GetComponents<Canvas>())
      if (c->enabled()) found = c;
  return found;
}

ENG_REGISTER_COMPONENT(Canvas)

}  // namespace eng
