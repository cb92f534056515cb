/*
 * Draws outlines over the interface areas that take pointer hits. Awake builds a hidden overlay
 * canvas, Update toggles it, and LateUpdate calls Rebuild while it is shown. Rebuild walks the
 * other root canvases with Collect, which turns each hit rectangle into four AddEdge calls. The
 * edge images form a pool in edges_, where used_ counts those taken in the current pass.
 */
#include "game/services/UGUIColliderShow.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/shell/ProjectEntry.h"

ENG_REGISTER_COMPONENT(UGUIColliderShow)

namespace {
constexpr eng::Color kBlue{0, 0, 1, 1};
}

void UGUIColliderShow::Awake() {
  if (overlay_) return;
  eng::GameObject* go = eng::GameObject::Create("collider overlay", transform(), true);
  eng::Canvas* canvas = go->AddComponent<eng::Canvas>();
  canvas->sortingOrder = 32766;  // above every window, below the frame counter
  go->SetActive(false);
  overlay_ = canvas;
}

bool UGUIColliderShow::TestBuild() {
  // The first ProjectEntry found under a living root decides; later ones are not consulted.
  for (const auto& root : eng::Engine::Get().scene().roots())
    if (root && !root->destroyed())
      if (ProjectEntry* entry = root->GetComponentInChildren<ProjectEntry>(true)) return entry->IsTest;
  return false;
}

void UGUIColliderShow::Update() {
  // The key is tested first, so the scene is searched only when it goes down.
  if (!eng::Input::GetKeyDown(eng::KeyInput::DebugOverlay) || !TestBuild()) return;
  shown_ = !shown_;
  // Rebuild does not run while hidden, so the old outlines have to be dropped here.
  if (!shown_) outlines_.clear();
  if (eng::Canvas* c = overlay_.get()) c->gameObject()->SetActive(shown_);
}

void UGUIColliderShow::LateUpdate() {
  if (shown_) Rebuild();
}

void UGUIColliderShow::Rebuild() {
  eng::Canvas* overlay = overlay_.get();
  if (overlay == nullptr) return;
  // Positions after layout, as the coming draw will see them.
  eng::Canvas::ForceUpdateCanvases();
  outlines_.clear();
  // Restarts the pool at its first image, so edges from the last pass are reused before new ones
  // are made.
  used_ = 0;
  for (eng::Canvas* canvas : eng::Canvas::RootCanvases())
    if (canvas != overlay) Collect(canvas->gameObject(), true, canvas);
  // Hides images left from a pass that needed more: with 12 in the pool and 8 used, the last four
  // go dark.
  for (std::size_t i = used_; i < edges_.size(); ++i)
    if (eng::Image* e = edges_[i].get()) e->gameObject()->SetActive(false);
}

// The same walk as the event system's ray cast: inactive subtrees and CanvasGroups that block no rays
// hide what lies below them; an object counts once however many graphics it holds.
void UGUIColliderShow::Collect(eng::GameObject* go, bool blocks, eng::Canvas* canvas) {
  if (go->destroyed() || !go->activeInHierarchy()) return;
  // blocks carries the parents' result downwards. A group with ignoreParentGroups replaces it with
  // its own flag; any other enabled group can turn it off but not back on.
  for (eng::CanvasGroup* g : go->GetComponents<eng::CanvasGroup>())
    if (g->enabled()) blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
  eng::RectTransform* rt = go->rectTransform();
  if (blocks && rt != nullptr)
    for (eng::Graphic* g : go->GetComponents<eng::Graphic>()) {
      if (!g->enabled() || !g->raycastTarget) continue;
      poses = rt->GetWorldCorners();
      std::array<glm::vec2, 4> screen;
      for (std::size_t i = 0; i < 4; ++i) screen[i] = canvas->WorldToScreenPoint(poses[i]);
      // The modulo joins the last corner to the first, giving edges 0-1, 1-2, 2-3 and 3-0.
      for (std::size_t i = 0; i < 4; ++i) AddEdge(screen[i], screen[(i + 1) % 4]);
      outlines_.push_back(screen);
      break;
    }
  // Children are visited even when blocks is false, because a CanvasGroup further down may ignore
  // its parents and take hits again.
  for (std::size_t i = 0; i < go->children().size(); ++i) Collect(go->children()[i].get(), blocks, canvas);
}

void UGUIColliderShow::AddEdge(const glm::vec2& from, const glm::vec2& to) {
  eng::Canvas* overlay = overlay_.get();
  if (used_ == edges_.size()) {
    eng::GameObject* go = eng::GameObject::Create("edge", overlay->transform(), true);
    eng::RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    eng::Image* image = go->AddComponent<eng::Image>();
    image->color = kBlue;
    // Keeps the lines from taking the pointer hits they are meant to show.
    image->raycastTarget = false;
    edges_.emplace_back(image);
  }
  eng::Image* image = edges_[used_++].get();
  // A slot whose image no longer exists is passed over, and its line is not drawn.
  if (image == nullptr) return;
  const glm::vec3 a = overlay->ScreenToWorldPoint(from);
  const glm::vec3 b = overlay->ScreenToWorldPoint(to);
  const glm::vec2 d(b.x - a.x, b.y - a.y);
  // Dividing by the canvas scale keeps the line at kLineWidth screen pixels: at a scale factor of
  // 2 it is 1 unit wide.
  const float width = kLineWidth / overlay->scaleFactor();
  eng::RectTransform* rt = image->rectTransform();
  // Each line runs half its width past both ends, so the corners close.
  rt->SetSizeDelta({std::hypot(d.x, d.y) + width, width});
  // atan2 gives radians and the factor is 180/pi; an edge pointing straight up gets 90 degrees.
  rt->SetEulerAngles({0, 0, std::atan2(d.y, d.x) * 57.29577951308232f});
  rt->SetPosition((a + b) * 0.5f);
  image->gameObject()->SetActive(true);
}
