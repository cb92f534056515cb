/*
 * Captures UI drawing as plain data that tests can inspect. UITest::Render runs one frame through
 * the recording renderer, which copies each draw call into draws along with the clip state left by
 * the latest SetClipRect. BeginFrame empties draws but not clipChanges, which keeps growing across
 * frames. The first canvas made becomes the one ScreenOf converts through, so MakeCanvas has to
 * come before it.
 */
#include "tests/engine/ui/UITestSupport.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIRenderer.h"

namespace test {

eng::Rect RecordingRenderer::Draw::Bounds() const {
  // Starts inverted so the first vertex sets both corners: (10, 20) and (40, 60) give {10, 20, 30,
  // 40}. With no vertices the box stays inverted and its size is negative.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& v : vertices) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RecordingRenderer::DrawTriangles(const eng::Texture* texture, const eng::Vertex* vertices, int vertexCount,
                                      const int* indices, int indexCount) {
  draws.push_back({texture, std::vector<eng::Vertex>(vertices, vertices + vertexCount),
                   std::vector<int>(indices, indices + indexCount), clipped, clip});
}

void RecordingRenderer::SetClipRect(const eng::Rect* rect) {
  // A null rect ends clipping but leaves the old value in clip, so clip means something only while
  // clipped is true.
  clipped = rect != nullptr;
  if (rect) {
    clip = *rect;
    clipChanges.push_back(*rect);
  }
}

int RecordingRenderer::CountColor(const eng::Color& c) const {
  return static_cast<int>(std::count_if(
      draws.begin(), draws.end(), [&](const Draw& d) { return !d.vertices.empty() && d.vertices[0].color == c; }));
}

void UITest::SetUp() {
  EngineTest::SetUp();
  eng::Input::Reset();
  eng::Input::SetScreenSize(720, 1280);
}

void UITest::TearDown() {
  eng::Input::Reset();
  EngineTest::TearDown();
}

eng::GameObject* UITest::MakeCanvas(const std::string& name) {
  auto* go = eng::GameObject::Create(name, nullptr, true);
  go->AddComponent<eng::Canvas>();
  go->AddComponent<eng::CanvasScaler>();
  go->GetComponent<eng::Canvas>()->UpdateRect();
  if (canvas == nullptr) canvas = go;
  return go;
}

eng::GameObject* UITest::MakeRect(const std::string& name, eng::GameObject* parent, glm::vec2 size,
                                  glm::vec2 position) {
  auto* go = eng::GameObject::Create(name, parent->transform(), true);
  go->rectTransform()->SetSizeDelta(size);
  go->rectTransform()->SetAnchoredPosition(position);
  return go;
}

glm::vec2 UITest::ScreenOf(glm::vec2 world) const {
  return canvas->GetComponent<eng::Canvas>()->WorldToScreenPoint({world.x, world.y, 0});
}

void UITest::Render() {
  renderer.BeginFrame(eng::Color::Black());
  eng::UIRenderer::Render(renderer);
  renderer.EndFrame();
}

}  // namespace test
