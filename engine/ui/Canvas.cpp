/*
 * Sizes root canvases to the screen, converts points between world space and pixels, and finds the
 * graphics under a pointer. Conversions and the scale go through the topmost enabled canvas, so a
 * nested canvas gives the same answers as its root. Pointer queries run on flat lists gathered
 * from the tree, which are rebuilt when the hierarchy version or the shared raycast version
 * differs from the one they were built at. State that can change without a rebuild, such as
 * enabled flags, sorting order and mask positions, is read during each query.
 */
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
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIWalk.h"

namespace eng {

namespace {
// Shared by all canvases. It starts at 1 while the versions kept beside the lists start at 0, so
// the first query finds a mismatch and builds them.
std::uint64_t g_raycastVersion = 1;
}  // namespace

void Canvas::NoteRaycastTargetsChanged() { ++g_raycastVersion; }

Canvas::Canvas() { NoteRaycastTargetsChanged(); }
Canvas::~Canvas() { NoteRaycastTargetsChanged(); }

void Canvas::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("renderMode", renderMode);
  v("worldCamera", worldCamera);
  v("sortingOrder", sortingOrder);
}

void Canvas::Awake() { UpdateRect(); }
void Canvas::OnEnable() {
  NoteRaycastTargetsChanged();
  UpdateRect();
}
void Canvas::OnDisable() { NoteRaycastTargetsChanged(); }
void Canvas::Update() { UpdateRect(); }

// Looks only at the objects above, and only at enabled canvases there: disabling an outer canvas
// turns the next one down into a root. This canvas's own enabled flag plays no part.
bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    for (Canvas* c : p->GetComponents<Canvas>())
      if (c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const { return RootOf(gameObject()); }

CanvasScaler* Canvas::scaler() const { return GetComponent<CanvasScaler>(); }

// The root is null when this canvas is disabled and has no enabled canvas above it; it then
// answers for itself, as the conversions below do too.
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

// Overwrites anchors, pivot, position, size, rotation and scale, so values set on a root's rect by
// hand do not last beyond the next update. For example, a 1440 x 2560 screen at scale 2 gives a
// 720 x 1280 rect.
void Canvas::UpdateRect() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr || !isRootCanvas()) return;
  const glm::vec2 screen = ScreenSize();
  CanvasScaler* s = scaler();
  const glm::vec2 sz = s && s->enabled() ? s->CanvasSizeFor(screen) : screen;
  // With both anchors on one point the size delta is the size itself, whatever a parent rect
  // measures.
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
  // The scale applies first and the shift second. At scale 2 on a 1440 x 2560 screen, local (100,
  // 0) becomes (200, 0) and then pixel (920, 1280).
  glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(screen * 0.5f, 0.f));
  return glm::scale(m, glm::vec3(s, s, 1.f));
}

glm::vec2 Canvas::WorldToScreenPoint(const glm::vec3& world) const {
  const Canvas* root = rootCanvas();
  if (root == nullptr) root = this;
  // The point is taken into the root's local space and its z dropped, so depth has no effect on
  // the pixel.
  glm::vec4 local = root->transform()->worldToLocalMatrix() * glm::vec4(world, 1.f);
  glm::vec4 s = root->canvasToScreen() * glm::vec4(local.x, local.y, 0.f, 1.f);
  return {s.x, s.y};
}

glm::vec3 Canvas::ScreenToWorldPoint(const glm::vec2& screen) const {
  const Canvas* root = rootCanvas();
  if (root == nullptr) root = this;
  // The reverse path: the pixel is placed on the root's local z = 0 plane and then carried into
  // world space.
  glm::vec4 local = glm::inverse(root->canvasToScreen()) * glm::vec4(screen, 0.f, 1.f);
  return glm::vec3(root->transform()->localToWorldMatrix() * glm::vec4(local.x, local.y, 0.f, 1.f));
}

glm::vec2 Canvas::ScreenSize() {
  // Both sides must be positive for a source to count, so a half-set or zero size falls through to
  // the next one and callers do not divide by it.
  if (Input::screenWidth() > 0 && Input::screenHeight() > 0)
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
  if (Renderer* r = CurrentRenderer(); r && r->width() > 0 && r->height() > 0)
    return {static_cast<float>(r->width()), static_cast<float>(r->height())};
  return {720.f, 1280.f};
}

namespace {
// Stops at the first enabled canvas on each branch, which keeps nested canvases out of the list. A
// disabled canvas does not stop the descent, so an enabled one below it is collected as a root.
void CollectRoots(GameObject* go, std::vector<Canvas*>& out) {
  if (go->destroyed() || !go->activeInHierarchy()) return;
  for (const std::unique_ptr<Component>& component : go->components()) {
    if (component->destroyed()) continue;
    if (auto* c = dynamic_cast<Canvas*>(component.get()); c && c->enabled()) {
      out.push_back(c);
      return;
    }
  }
  for (auto& ch : go->children()) CollectRoots(ch.get(), out);
}
}  // namespace

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  Engine* e = Engine::Current();
  if (e == nullptr) return out;
  for (auto& r : e->scene().roots()) CollectRoots(r.get(), out);
  // Stable, so canvases with equal sorting orders stay in the hierarchy order they were collected
  // in.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) {
    // The root rect is sized first, so that the layout below works from the current screen size.
    c->UpdateRect();
    if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  }
}

// The walk continues to the top and each match replaces the previous one, so the topmost enabled
// canvas wins. Active state is not considered.
Canvas* Canvas::RootOf(const GameObject* go) {
  Canvas* found = nullptr;
  // Walked in place: a pointer ray asks this for every target it tests.
  for (const GameObject* g = go; g; g = g->parent())
    for (const std::unique_ptr<Component>& component : g->components())
      if (!component->destroyed())
        if (auto* c = dynamic_cast<Canvas*>(component.get()); c && c->enabled()) found = c;
  return found;
}

// Two lists are held: kept stays in hierarchy order between rebuilds, and sorted is refilled from
// it on each call. Sorting kept in place would let old sorting orders decide later ties.
const std::vector<Canvas*>& Canvas::RootCanvasesKept() {
  static std::vector<Canvas*> kept;
  static std::vector<Canvas*> sorted;
  static std::uint64_t keptHierarchy = 0, keptVersion = 0;
  static const Engine* keptEngine = nullptr;
  if (keptHierarchy != GameObject::hierarchyVersion() || keptVersion != g_raycastVersion ||
      keptEngine != Engine::Current()) {
    keptHierarchy = GameObject::hierarchyVersion();
    keptVersion = g_raycastVersion;
    keptEngine = Engine::Current();
    kept.clear();
    if (Engine* e = Engine::Current())
      for (auto& r : e->scene().roots()) CollectRoots(r.get(), kept);
  }
  // The sorting order is a plain field: sort on every call, stably and without allocating.
  sorted.assign(kept.begin(), kept.end());
  // An insertion sort, short work for a few canvases. The strict comparison keeps ties in place:
  // orders 0, 5, 0 move the last canvas ahead of the 5 but leave it behind the first 0.
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    Canvas* c = sorted[i];
    std::size_t j = i;
    for (; j > 0 && sorted[j - 1]->sortingOrder > c->sortingOrder; --j) sorted[j] = sorted[j - 1];
    sorted[j] = c;
  }
  return sorted;
}

// ---- pointer rays ----

namespace {
// Local point of a screen point under a 2D affine map (the upper-left part plus translation).
glm::vec2 ToLocal(const glm::mat4& toScreen, const glm::vec2& screen) {
  // glm indexes by column first, so a and b are the image of the x axis, c and d that of the y
  // axis.
  const float a = toScreen[0][0], b = toScreen[0][1], c = toScreen[1][0], d = toScreen[1][1];
  const float det = a * d - b * c;
  // A rect scaled to zero has no inverse; the far-off point returned falls outside any ordinary
  // rect, so it is simply not hit.
  if (det == 0.f) return {1e30f, 1e30f};
  const float x = screen.x - toScreen[3][0], y = screen.y - toScreen[3][1];
  return {(d * x - c * y) / det, (-b * x + a * y) / det};
}
}  // namespace

// Visits parents before children and siblings in order, which makes the target list run back to
// front. Disabled groups, masks and graphics are listed as well, because the query checks their
// flags itself.
void Canvas::CollectRayTargets(GameObject* go, int node) {
  if (go->destroyed() || !go->activeInHierarchy()) return;
  RectTransform* rt = go->rectTransform();
  const auto& comps = go->components();
  const int groupsBegin = static_cast<int>(rayGroups_.size());
  const int masksBegin = static_cast<int>(rayMasks_.size());
  // Last to first, because GroupsBlock reads the groups from the bottom up.
  for (auto it = comps.rbegin(); it != comps.rend(); ++it)
    if (auto* g = dynamic_cast<CanvasGroup*>(it->get()); g && !g->destroyed()) rayGroups_.emplace_back(g);
  if (rt != nullptr)
    for (const auto& c : comps)
      if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && !m->destroyed()) rayMasks_.push_back({m, rt});
  // Objects with neither groups nor masks add no node and pass the inherited one on, so chains
  // stay short. The new node is set before the graphics are listed, so an object's own groups and
  // masks apply to its own graphics.
  if (static_cast<int>(rayGroups_.size()) != groupsBegin || static_cast<int>(rayMasks_.size()) != masksBegin) {
    RayNode n;
    n.parent = node;
    n.groupsBegin = groupsBegin;
    n.groupsEnd = static_cast<int>(rayGroups_.size());
    n.masksBegin = masksBegin;
    n.masksEnd = static_cast<int>(rayMasks_.size());
    node = static_cast<int>(rayNodes_.size());
    rayNodes_.push_back(n);
  }
  if (rt != nullptr)
    for (const auto& c : comps)
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->destroyed()) rayTargets_.push_back({g, go, rt, node});
  for (std::size_t i = 0; i < go->children().size(); ++i) CollectRayTargets(go->children()[i].get(), node);
}

void Canvas::RebuildRayTargets() {
  rayHierarchyVersion_ = GameObject::hierarchyVersion();
  rayVersion_ = g_raycastVersion;
  rayTargets_.clear();
  rayNodes_.clear();
  rayGroups_.clear();
  rayMasks_.clear();
  CollectRayTargets(gameObject(), -1);
  rayMaskState_.assign(rayNodes_.size(), -1);
  rayBlockState_.assign(rayNodes_.size(), -1);
}

// True when the point lies inside every enabled mask from this node upward. The answer is stored
// per node, so graphics sharing ancestors test each mask at most once per query.
bool Canvas::MasksPass(int node, const glm::mat4& worldToScreen, const glm::vec2& screen) {
  if (node < 0) return true;
  signed char& state = rayMaskState_[static_cast<std::size_t>(node)];
  if (state < 0) {
    const RayNode& n = rayNodes_[static_cast<std::size_t>(node)];
    bool in = true;
    for (int i = n.masksBegin; i < n.masksEnd && in; ++i) {
      const RayMask& m = rayMasks_[static_cast<std::size_t>(i)];
      RectMask2D* mask = m.mask.get();
      if (mask == nullptr || !mask->enabled()) continue;
      in = UIMaskClip(*m.rect, worldToScreen * m.rect->localToWorldMatrix()).Contains(screen);
    }
    state = in && MasksPass(n.parent, worldToScreen, screen) ? 1 : 0;
  }
  return state == 1;
}

bool Canvas::GroupsBlock(int node) {
  // Top down, a group that ignores its parents starts afresh; so from the bottom up, the first
  // group that lets rays through (or ignores its parents) decides.
  if (node < 0) return true;
  signed char& state = rayBlockState_[static_cast<std::size_t>(node)];
  if (state < 0) {
    const RayNode& n = rayNodes_[static_cast<std::size_t>(node)];
    int decided = -1;
    for (int i = n.groupsBegin; i < n.groupsEnd && decided < 0; ++i) {
      CanvasGroup* g = rayGroups_[static_cast<std::size_t>(i)].get();
      if (g == nullptr || !g->enabled()) continue;
      if (!g->blocksRaycasts)
        decided = 0;
      else if (g->ignoreParentGroups)
        decided = 1;
    }
    // No group here decided, so the nodes above do; with none left, rays are blocked, meaning the
    // graphic can be hit.
    if (decided < 0) decided = GroupsBlock(n.parent) ? 1 : 0;
    state = static_cast<signed char>(decided);
  }
  return state == 1;
}

void Canvas::RaycastGraphics(const glm::vec2& screen, std::vector<RaycastResult>& out) {
  if (rayHierarchyVersion_ != GameObject::hierarchyVersion() || rayVersion_ != g_raycastVersion) RebuildRayTargets();
  // Stored answers hold for one screen point and the current flags only, so each query starts with
  // them unknown.
  std::fill(rayMaskState_.begin(), rayMaskState_.end(), static_cast<signed char>(-1));
  std::fill(rayBlockState_.begin(), rayBlockState_.end(), static_cast<signed char>(-1));
  // Below the canvas, screen = canvasToScreen x (the canvas's local space).
  glm::mat4 worldToScreen = canvasToScreen();
  const glm::mat4& canvasWorld = transform()->localToWorldMatrix();
  // The product is skipped when the canvas sits at the identity, where it would change nothing.
  if (canvasWorld != glm::mat4(1.f)) worldToScreen = worldToScreen * transform()->worldToLocalMatrix();
  int depth = 0;
  const GameObject* lastHit = nullptr;
  for (const RayTarget& t : rayTargets_) {
    // An object's graphics are adjacent in the list, so comparing with the last hit is enough. If
    // its first graphic misses, the next one still gets its turn.
    if (t.object == lastHit) continue;  // one hit per object
    if (t.object->destroyed() || !t.object->activeInHierarchy()) continue;
    Graphic* g = t.graphic;
    if (g->destroyed() || !g->enabled() || !g->raycastTarget) continue;
    if (!MasksPass(t.node, worldToScreen, screen) || !GroupsBlock(t.node)) continue;
    const glm::vec2 local = ToLocal(worldToScreen * t.rect->localToWorldMatrix(), screen);
    if (!t.rect->rect().Contains(local) || !g->Raycast(local)) continue;
    RaycastResult r;
    r.gameObject = t.object;
    r.graphic = g;
    r.canvas = this;
    r.screenPosition = screen;
    r.sortingOrder = sortingOrder;
    // Counts hits, not listed targets: the first hit gets 0 and a later one, drawn over it, a
    // higher number.
    r.depth = depth++;
    out.push_back(r);
    lastHit = t.object;
  }
}

ENG_REGISTER_COMPONENT(Canvas)

}  // namespace eng
