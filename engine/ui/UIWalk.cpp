/*
 * Works out, node by node down the UI tree, how strongly a node shows and which part of the screen
 * it may show in. EnterUINode folds a node's canvas groups into the view handed down, then its
 * masks, and tells whether the subtree is worth walking. A mask becomes its screen bounding box,
 * so a rotated mask clips to an upright rectangle larger than itself.
 */
#include "engine/ui/UIWalk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace eng {

namespace {
glm::vec2 Apply(const glm::mat4& m, const glm::vec2& p) {
  return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}
}  // namespace

Rect UIScreenBounds(const glm::mat4& toScreen, const Rect& local) {
  const glm::vec2 c[4] = {Apply(toScreen, {local.xMin(), local.yMin()}), Apply(toScreen, {local.xMin(), local.yMax()}),
                          Apply(toScreen, {local.xMax(), local.yMax()}), Apply(toScreen, {local.xMax(), local.yMin()})};
  // All four corners count, since rotation can make any of them the extreme: a 10 by 2 rect turned
  // 90 degrees gives bounds 2 wide and 10 high.
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    y0 = std::min(y0, c[i].y);
    x1 = std::max(x1, c[i].x);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect UIIntersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Without overlap the size is held at zero instead of going negative: x spans 0..10 and 20..30
  // give x0 = 20 and width 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect UIMaskClip(const RectTransform& rt, const glm::mat4& toScreen) { return UIScreenBounds(toScreen, rt.rect()); }

// Changes view in place, even when it returns false, so a caller that goes on to siblings needs
// its own copy of the parent's view.
bool EnterUINode(GameObject& go, const glm::mat4& toScreen, UIWalkView& view) {
  // The components are walked in place and told apart by their role: this runs for every node
  // twice a frame.
  for (const auto& c : go.components()) {
    if ((c->uiRole() & kUiCanvasGroup) == 0 || c->destroyed() || !c->enabled()) continue;
    const auto* g = static_cast<const CanvasGroup*>(c.get());
    view.alpha = g->ignoreParentGroups ? g->alpha : view.alpha * g->alpha;
  }
  if (view.alpha <= 0.f) return false;
  RectTransform* rt = go.rectTransform();
  if (rt == nullptr) return true;
  for (const auto& c : go.components()) {
    if ((c->uiRole() & kUiRectMask) == 0 || c->destroyed() || !c->enabled()) continue;
    const Rect b = UIMaskClip(*rt, toScreen);
    view.clip = view.hasClip ? UIIntersect(view.clip, b) : b;
    view.hasClip = true;
    if (view.clip.width <= 0 || view.clip.height <= 0) return false;
  }
  return true;
}

}  // namespace eng
