#pragma once
// Draws the UI. Render walks every active root canvas (lowest sortingOrder first, then in hierarchy
// order), each tree depth first, parents before children, and emits each graphic's triangles to the
// renderer: world matrices (rotation, scale) applied, alpha multiplied by every CanvasGroup above,
// RectMask2D turned into clip rects. A graphic entirely outside its clip costs no drawing at all, and
// a subtree under an empty clip or a zero-alpha group is skipped. Whatever lies under the last graphic
// that covers the whole target with opaque pixels (a screen's background over the screens below it)
// cannot show, so it is not drawn either: a first walk finds that graphic, testing only graphics
// whose rect covers the target, and the drawing walk starts from it. The app's render hook calls
// UIRenderer::Render(renderer) once per frame, between BeginFrame and EndFrame.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Renderer.h"

namespace eng {

class Texture;

struct UIDrawStats {
  int drawCalls = 0;        // DrawTriangles calls
  int graphicsDrawn = 0;    // graphics that drew something
  int graphicsCulled = 0;   // graphics skipped for lying outside their clip
  int graphicsCovered = 0;  // graphics skipped for lying under an opaque graphic that covers the target
};

// What a graphic draws through: its local space to screen pixels, the alpha of the groups above it,
// and the clip rect in force.
class UIDrawContext {
 public:
  explicit UIDrawContext(Renderer& r) : renderer_(r) {}

  glm::mat4 toScreen{1.f};
  float alpha = 1.f;
  float scaleFactor = 1.f;  // screen pixels per design unit
  bool hasClip = false;
  Rect clip;  // screen pixels, when hasClip
  bool hasTarget = false;
  Rect target;  // the renderer's pixels, when hasTarget: nothing wholly outside is drawn

  // A rectangle in local space; uvMin is the texture coordinate at (min.x, min.y), uvMax at
  // (max.x, max.y). Texture coordinates have their origin at the top-left of the texture.
  // With snapToPixels an unrotated quad is moved to whole pixels (text drawn at its own pixel size).
  void DrawQuad(const Texture* texture, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                const glm::vec2& uvMax, const Color& color, bool snapToPixels = false);
  // Triangles in local space; positions are transformed in place.
  void DrawMesh(const Texture* texture, std::vector<Vertex>& vertices, const std::vector<int>& indices);
  // The screen bounds of a local rectangle.
  Rect ScreenBounds(const Rect& local) const;
  bool Visible(const Rect& screenBounds) const;

  UIDrawStats stats;

  // While probing nothing is drawn: a draw only tells whether it covers the whole target with
  // opaque pixels (an axis-aligned quad of full alpha, textured with an opaque texture or none).
  bool probing = false;
  bool probeCovered = false;
  // While gathering nothing is drawn either: each draw that would reach the target adds its texture.
  std::vector<const Texture*>* gathered = nullptr;

 private:
  bool Covers(const Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices) const;
  void ApplyClip();
  Renderer& renderer_;
  bool rendererClipSet_ = false;
  Rect rendererClip_;
};

class UIRenderer {
 public:
  static UIDrawStats Render(Renderer& renderer);
  // Counts of the last Render, for diagnostics and benchmarks.
  static const UIDrawStats& lastStats();
};

}  // namespace eng
