/*
 * Draws the root canvases' object trees through one UIDrawContext, using the same Walk for up to
 * three passes. The first runs only while images wait to be decoded and gathers the textures in
 * view; the second probes for the last graphic that covers the whole target; the third draws,
 * leaving out what lies beneath that graphic. Graphics hand quads and meshes to the context, which
 * moves them to screen space, culls them, and then records, tests or submits them according to the
 * pass. The probe and the drawing pass must number the graphics alike, or the wrong ones would be
 * left out.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIWalk.h"

namespace eng {

namespace {

UIDrawStats g_lastStats;

// Needs at least one point, as p[0] is read before the loop.
Rect BoundsOf(const glm::vec2* p, int n) {
  float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, p[i].x);
    y0 = std::min(y0, p[i].y);
    x1 = std::max(x1, p[i].x);
    y1 = std::max(y1, p[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// glm matrices are indexed column first, so m[3] is the translation. There is no division by w:
// this holds for affine matrices only.
glm::vec2 Apply(const glm::mat4& m, const glm::vec2& p) {
  return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

}  // namespace

// All four corners are needed because the matrix may rotate: a 10 by 10 square turned by 45
// degrees has bounds about 14.1 on a side, so the result can be larger than the shape.
Rect UIDrawContext::ScreenBounds(const Rect& local) const {
  const glm::vec2 c[4] = {Apply(toScreen, {local.xMin(), local.yMin()}), Apply(toScreen, {local.xMin(), local.yMax()}),
                          Apply(toScreen, {local.xMax(), local.yMax()}), Apply(toScreen, {local.xMax(), local.yMin()})};
  return BoundsOf(c, 4);
}

bool UIDrawContext::Visible(const Rect& b) const {
  // Nothing wholly off the target is drawn (a background's copies beside a phone's screen, say).
  if (hasTarget && (b.xMax() <= target.xMin() || b.xMin() >= target.xMax() || b.yMax() <= target.yMin() ||
                    b.yMin() >= target.yMax()))
    return false;
  if (!hasClip) return true;
  return b.xMax() > clip.xMin() && b.xMin() < clip.xMax() && b.yMax() > clip.yMin() && b.yMin() < clip.yMax();
}

// Remembers the clip last given to the renderer and calls it only on a change. A clip set on the
// renderer behind the context's back would go unnoticed here until the context's own clip changes.
void UIDrawContext::ApplyClip() {
  if (hasClip) {
    if (!rendererClipSet_ || !(rendererClip_ == clip)) {
      renderer_.SetClipRect(&clip);
      rendererClip_ = clip;
      rendererClipSet_ = true;
    }
  } else if (rendererClipSet_) {
    renderer_.SetClipRect(nullptr);
    rendererClipSet_ = false;
  }
}

void UIDrawContext::DrawQuad(const Texture* texture, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                             const glm::vec2& uvMax, const Color& color, bool snapToPixels) {
  std::vector<Vertex> v = {{{min.x, min.y}, {uvMin.x, uvMin.y}, color},
                           {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
                           {{max.x, max.y}, {uvMax.x, uvMax.y}, color},
                           {{max.x, min.y}, {uvMax.x, uvMin.y}, color}};
  static const std::vector<int> kQuad = {0, 1, 2, 0, 2, 3};
  // Snapping moves the whole quad by one offset, so its size stays as it was: a min corner at
  // (10.3, 20.6) shifts by (-0.3, +0.4). It applies only without rotation or skew. The gathering
  // and probing passes go through DrawMesh, which knows how to handle them.
  if (snapToPixels && toScreen[0][1] == 0.f && toScreen[1][0] == 0.f && !probing && gathered == nullptr) {
    const glm::vec2 p = Apply(toScreen, min);
    const glm::vec2 d{std::round(p.x) - p.x, std::round(p.y) - p.y};
    for (auto& vx : v) vx.position = Apply(toScreen, vx.position) + d;
    const glm::vec2 corners[2] = {v[0].position, v[2].position};
    if (!Visible(BoundsOf(corners, 2))) return;
    ApplyClip();
    renderer_.DrawTriangles(texture, v.data(), 4, kQuad.data(), 6);
    ++stats.drawCalls;
    return;
  }
  DrawMesh(texture, v, kQuad);
}

// Overwrites the positions in vertices with screen positions, so a caller must refill the vector
// before passing it again. Only a real draw counts in drawCalls.
void UIDrawContext::DrawMesh(const Texture* texture, std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty()) return;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& v : vertices) {
    v.position = Apply(toScreen, v.position);
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  if (!Visible({x0, y0, x1 - x0, y1 - y0})) return;
  if (probing) {
    if (Covers(texture, vertices, indices)) probeCovered = true;
    return;
  }
  if (gathered != nullptr) {
    if (texture != nullptr) gathered->push_back(texture);
    return;
  }
  ApplyClip();
  renderer_.DrawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
  ++stats.drawCalls;
}

// True only for a single opaque rectangle over the whole target. A needless false just costs some
// drawing, while a mistaken true would leave visible graphics undrawn, so any doubt returns false.
bool UIDrawContext::Covers(const Texture* texture, const std::vector<Vertex>& vertices,
                           const std::vector<int>& indices) const {
  if (!hasTarget || vertices.size() != 4 || indices.size() != 6) return false;
  if (texture != nullptr && !texture->opaque()) return false;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const auto& v : vertices) {
    if (v.color.a < 1.f) return false;
    if (texture != nullptr && (v.uv.x < 0.f || v.uv.x > 1.f || v.uv.y < 0.f || v.uv.y > 1.f)) return false;
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  // Every corner on the bounding box's corners: an axis-aligned rectangle, two triangles over it.
  int corners = 0;
  for (const auto& v : vertices) {
    // Exact comparison works because the bounds are copies of these same coordinates.
    const bool onX = v.position.x == x0 || v.position.x == x1;
    const bool onY = v.position.y == y0 || v.position.y == y1;
    if (!onX || !onY) return false;
    // One bit per corner: 1 for the right side plus 2 for the top gives the bit number, so the top
    // right sets bit 3. Four different corners make 0xF; a box without width or height cannot.
    corners |= 1 << ((v.position.x == x1 ? 1 : 0) + (v.position.y == y1 ? 2 : 0));
  }
  if (corners != 0xF) return false;
  for (int i : indices)
    if (i < 0 || i >= 4) return false;
  const bool twoTriangles = indices[0] != indices[1] && indices[1] != indices[2] && indices[0] != indices[2] &&
                            indices[3] != indices[4] && indices[4] != indices[5] && indices[3] != indices[5];
  if (!twoTriangles) return false;
  // Both triangles together: the four corners, the shared diagonal twice.
  int seen[4] = {0, 0, 0, 0};
  // For DrawQuad's indices 0, 1, 2, 0, 2, 3 the counts are 2, 1, 2, 1, so corners 0 and 2 are the
  // shared ones.
  for (int i : indices) ++seen[i];
  int twice = 0;
  for (int n : seen) {
    if (n == 0) return false;
    if (n == 2) ++twice;
  }
  if (twice != 2) return false;
  // The shared corners are a diagonal, not an edge.
  int d[2], k = 0;
  for (int i = 0; i < 4; ++i)
    if (seen[i] == 2 && k < 2) d[k++] = i;
  const auto& p = vertices[static_cast<std::size_t>(d[0])].position;
  const auto& q = vertices[static_cast<std::size_t>(d[1])].position;
  // Two triangles sharing an edge of the rectangle would overlap and leave a part bare; the ends
  // of a diagonal differ in both x and y.
  if (p.x == q.x || p.y == q.y) return false;
  if (hasClip && (clip.xMin() > target.xMin() || clip.yMin() > target.yMin() || clip.xMax() < target.xMax() ||
                  clip.yMax() < target.yMax()))
    return false;
  return x0 <= target.xMin() && y0 <= target.yMin() && x1 >= target.xMax() && y1 >= target.yMax();
}

namespace {

// Which walk: the probe finds the last covering graphic (its number in drawing order); the drawing
// walk skips the graphics numbered below it.
struct WalkState {
  bool probe = false;
  int next = 0;        // number of the next graphic in drawing order
  int lastCover = -1;  // probe: the last graphic that covers the target
  int firstDrawn = 0;  // drawing: graphics below this number are not drawn
};

// A cheap test that spares the probe most Draw calls. Bounds of a rotated rect can pass it, so
// Covers still has the last word.
bool RectCoversTarget(const UIDrawContext& ctx, const Rect& local) {
  const Rect b = ctx.ScreenBounds(local);
  return ctx.hasTarget && b.xMin() <= ctx.target.xMin() && b.yMin() <= ctx.target.yMin() &&
         b.xMax() >= ctx.target.xMax() && b.yMax() >= ctx.target.yMax();
}

void Walk(GameObject* go, const glm::mat4& parentToScreen, bool isCanvasRoot, UIWalkView view, UIDrawContext& ctx,
          WalkState& ws) {
  if (go->destroyed() || !go->activeInHierarchy()) return;
  const glm::mat4 m = isCanvasRoot ? parentToScreen : parentToScreen * go->transform()->localMatrix();
  if (!EnterUINode(*go, m, view)) return;
  RectTransform* rt = go->rectTransform();
  if (rt != nullptr) {
    for (const auto& c : go->components()) {
      // The role bit is what makes the static_cast below valid.
      if ((c->uiRole() & kUiGraphic) == 0 || c->destroyed() || !c->enabled()) continue;
      auto* g = static_cast<Graphic*>(c.get());
      ctx.toScreen = m;
      ctx.alpha = view.alpha;
      ctx.hasClip = view.hasClip;
      ctx.clip = view.clip;
      if (view.hasClip && !ctx.Visible(ctx.ScreenBounds(rt->rect()))) {
        if (!ws.probe) ++ctx.stats.graphicsCulled;
        continue;
      }
      // Taken after the clip test, which comes out the same in both passes, and before any
      // skipping, so a number means the same graphic in the probe and in the drawing.
      const int number = ws.next++;
      if (ws.probe) {
        if (!RectCoversTarget(ctx, rt->rect())) continue;
        ctx.probeCovered = false;
        g->Draw(ctx);
        if (ctx.probeCovered) ws.lastCover = number;
        continue;
      }
      if (number < ws.firstDrawn) {
        ++ctx.stats.graphicsCovered;
        continue;
      }
      // A graphic whose meshes were all culled adds no draw call and is not counted as drawn.
      const int before = ctx.stats.drawCalls;
      g->Draw(ctx);
      if (ctx.stats.drawCalls > before) ++ctx.stats.graphicsDrawn;
    }
  }
  for (std::size_t i = 0; i < go->children().size(); ++i) Walk(go->children()[i].get(), m, false, view, ctx, ws);
}

}  // namespace

UIDrawStats UIRenderer::Render(Renderer& renderer) {
  Canvas::ForceUpdateCanvases();
  UIDrawContext ctx(renderer);
  if (renderer.width() > 0 && renderer.height() > 0) {
    ctx.hasTarget = true;
    ctx.target = {0, 0, static_cast<float>(renderer.width()), static_cast<float>(renderer.height())};
  }
  // Images of the start-up that have not decoded yet: the ones this frame draws decode first, side
  // by side (before the probe, which needs to know whether they are opaque).
  const bool imagesWaiting = Resources::ImagesWaiting();
  if (imagesWaiting) {
    std::vector<const Texture*> shown;
    ctx.gathered = &shown;
    WalkState gather;
    for (Canvas* canvas : Canvas::RootCanvases()) {
      ctx.scaleFactor = canvas->scaleFactor();
      Walk(canvas->gameObject(), canvas->canvasToScreen(), true, UIWalkView{}, ctx, gather);
    }
    ctx.gathered = nullptr;
    // The gathering walk is not a probe, so it has counted culled graphics; they would be counted
    // twice without this reset.
    ctx.stats = UIDrawStats{};
    Resources::DecodeShown(shown);
  }
  WalkState ws;
  if (ctx.hasTarget) {
    ws.probe = true;
    ctx.probing = true;
    for (Canvas* canvas : Canvas::RootCanvases()) {
      ctx.scaleFactor = canvas->scaleFactor();
      Walk(canvas->gameObject(), canvas->canvasToScreen(), true, UIWalkView{}, ctx, ws);
    }
    ctx.probing = false;
    // Numbering restarts at 0 and runs on across the canvases, so a cover in a later canvas also
    // hides earlier ones. With lastCover 7, graphics 0 to 6 are left out and 7 is drawn; with -1,
    // none is left out.
    ws = WalkState{false, 0, -1, std::max(0, ws.lastCover)};
  }
  for (Canvas* canvas : Canvas::RootCanvases()) {
    ctx.scaleFactor = canvas->scaleFactor();
    Walk(canvas->gameObject(), canvas->canvasToScreen(), true, UIWalkView{}, ctx, ws);
  }
  ctx.hasClip = false;
  // Leave the renderer unclipped for whatever draws next.
  renderer.SetClipRect(nullptr);
  // The rest of the start-up's images decode once its first frame is drawn.
  if (imagesWaiting) Resources::DecodeRestLater();
  g_lastStats = ctx.stats;
  return ctx.stats;
}

const UIDrawStats& UIRenderer::lastStats() { return g_lastStats; }

}  // namespace eng
