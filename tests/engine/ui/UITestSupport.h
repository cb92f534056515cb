#pragma once
// Shared pieces of the UI tests: a renderer that records what it is asked to draw, and a fixture
// with a 720 x 1280 screen, a canvas and helpers to build rects.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace eng {
class Canvas;
class CanvasScaler;
}  // namespace eng

namespace test {

class RecordingRenderer : public eng::Renderer {
 public:
  struct Draw {
    const eng::Texture* texture;
    std::vector<eng::Vertex> vertices;
    std::vector<int> indices;
    bool clipped;
    eng::Rect clip;
    // Screen bounds of the vertices.
    eng::Rect Bounds() const;
  };
  int w = 720, h = 1280;
  std::vector<Draw> draws;
  std::vector<eng::Rect> clipChanges;
  bool clipped = false;
  eng::Rect clip;

  int width() const override { return w; }
  int height() const override { return h; }
  void BeginFrame(const eng::Color&) override { draws.clear(); }
  void DrawTriangles(const eng::Texture* texture, const eng::Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  void SetClipRect(const eng::Rect* rect) override;
  void EndFrame() override {}
  bool ReadPixels(eng::Texture&) override { return false; }
  // Draws whose first vertex has this colour.
  int CountColor(const eng::Color& c) const;
};

class UITest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A root canvas with a scaler (720 x 1280 reference, matching width).
  eng::GameObject* MakeCanvas(const std::string& name = "canvas");
  // A rect child with centre anchors: position is the anchored position.
  static eng::GameObject* MakeRect(const std::string& name, eng::GameObject* parent, glm::vec2 size,
                                   glm::vec2 position = {0, 0});
  // Screen pixel of a world point (design units, origin at the screen centre).
  glm::vec2 ScreenOf(glm::vec2 world) const;
  void Render();

  RecordingRenderer renderer;
  eng::GameObject* canvas = nullptr;
};

}  // namespace test
