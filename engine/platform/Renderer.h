#pragma once
// Drawing surface a backend provides. Everything arrives as textured, coloured triangles in screen
// pixels with the origin at the bottom-left and y up; a null texture draws plain colour.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/RectTransform.h"

namespace eng {

class Texture;

struct Vertex {
  glm::vec2 position;  // screen pixels, origin bottom-left
  glm::vec2 uv;        // 0..1, origin top-left of the texture
  Color color;         // straight alpha, multiplies the texture
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void BeginFrame(const Color& clear) = 0;
  virtual void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;
  // Limits drawing to a rectangle in screen pixels (origin bottom-left); null lifts the limit.
  virtual void SetClipRect(const Rect* rect) = 0;
  virtual void EndFrame() = 0;
  // The last finished frame as RGBA, rows from the top (what a screenshot shows).
  virtual bool ReadPixels(Texture& out) = 0;
  // New images are about to be decoded (a screen loads): a renderer that keeps textures gives up
  // those that were not drawn in the last frame (the screens out of sight).
  virtual void MakeRoomForNewTextures() {}
};

// The renderer of the running backend (null when nothing draws, as in most tests).
Renderer* CurrentRenderer();
void SetCurrentRenderer(Renderer* renderer);

}  // namespace eng
