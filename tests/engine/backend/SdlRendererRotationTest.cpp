// A large textured quad turned through a full circle, drawn by the renderer and compared pixel by
// pixel with a reference computed here by mapping each pixel centre back into the texture: once
// about a point near the target's corner, so that most of it lies off the target, and once wholly
// inside a large target. SDL's software triangle filler reads past its buffers on triangles that
// leave the target or are large for their texture (striped garbage, or a crash), so these also run
// cleanly only when the renderer hands it nothing of the kind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/backend/render/SdlRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Color;
using eng::Vertex;

constexpr int kTex = 1024;   // texture side, drawn at one texel a pixel
constexpr int kBlock = 128;  // texture squares of one colour each

Color BlockColour(int bx, int by) {
  return {static_cast<float>((bx * 37 + by * 11) % 8) / 7.f, static_cast<float>((bx * 5 + by * 23) % 8) / 7.f,
          static_cast<float>((bx + by) % 2), 1.f};
}

std::shared_ptr<eng::Texture> Blocks() {
  auto t = std::make_shared<eng::Texture>(kTex, kTex);
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x) t->SetPixel(x, y, BlockColour(x / kBlock, y / kBlock));
  t->linearFilter = false;
  return t;
}

// A target and where on it the quad turns (its centre, bottom-left origin, in pixels).
struct Turn {
  const char* name;
  int w, h;
  float cx, cy;
  int steps;
};
void PrintTo(const Turn& t, std::ostream* os) { *os << t.name; }

// Quad corners for an angle, uv (0,0) at the texture's top-left.
void Corners(const Turn& t, float degrees, Vertex out[4]) {
  const float kCx = t.cx, kCy = t.cy;
  const float a = degrees * 3.14159265f / 180.f;
  const float c = std::cos(a), s = std::sin(a), h = kTex / 2.f;
  const float local[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    out[i].position = {kCx + c * local[i][0] - s * local[i][1], kCy + s * local[i][0] + c * local[i][1]};
    out[i].uv = {uv[i][0], uv[i][1]};
    out[i].color = Color::White();
  }
}

// The expected colour at a pixel (y from the top), or false where the pixel centre lies within
// `margin` texels of a block or quad edge and either answer is fair.
bool Expected(const Turn& t, float degrees, int x, int y, const Color& clear, Color& out) {
  constexpr float kMargin = 2.f;
  const float kCx = t.cx, kCy = t.cy;
  const int kH = t.h;
  const float a = degrees * 3.14159265f / 180.f;
  const float c = std::cos(a), s = std::sin(a);
  const float px = static_cast<float>(x) + 0.5f - kCx;
  const float py = static_cast<float>(kH - y) - 0.5f - kCy;
  // Back into the quad's frame, then into texels (v grows downwards).
  const float lx = c * px + s * py;
  const float ly = -s * px + c * py;
  const float u = lx + kTex / 2.f;
  const float v = kTex / 2.f - ly;
  const bool inside = u > 0 && u < kTex && v > 0 && v < kTex;
  const float edge = std::min(std::min(std::fabs(u), std::fabs(u - kTex)), std::min(std::fabs(v), std::fabs(v - kTex)));
  if (edge < kMargin) return false;
  if (!inside) {
    out = clear;
    return true;
  }
  const float du = std::fabs(u - std::round(u / kBlock) * kBlock);
  const float dv = std::fabs(v - std::round(v / kBlock) * kBlock);
  if (du < kMargin || dv < kMargin) return false;
  out = BlockColour(static_cast<int>(u) / kBlock, static_cast<int>(v) / kBlock);
  return true;
}

bool Near(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f && std::fabs(a.b - b.b) < 0.05f &&
         std::fabs(a.a - b.a) < 0.05f;
}

class SdlRendererRotationClipTest : public test::EngineTest {};

class SdlRendererRotationTest : public test::EngineTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(SdlRendererRotationTest, LargeQuadTurnedThroughACircleMatchesTheReference) {
  const Turn& t = GetParam();
  auto r = eng::SdlRenderer::Offscreen(t.w, t.h);
  ASSERT_NE(r, nullptr);
  auto tex = Blocks();
  const Color clear{0.2f, 0.2f, 0.2f, 1.f};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  std::ostringstream failures;
  int badFrames = 0;
  for (int step = 0; step < t.steps; ++step) {
    // Not a whole number of degrees, so no frame is an axis-aligned blit.
    const float degrees = static_cast<float>(step) * 360.f / static_cast<float>(t.steps) + 1.3f;
    Vertex v[4];
    Corners(t, degrees, v);
    r->BeginFrame(clear);
    r->DrawTriangles(tex.get(), v, 4, idx, 6);
    eng::Texture frame;
    ASSERT_TRUE(r->ReadPixels(frame));
    r->EndFrame();
    ASSERT_EQ(frame.width(), t.w);
    ASSERT_EQ(frame.height(), t.h);
    int wrong = 0, checked = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x) {
        Color want;
        if (!Expected(t, degrees, x, y, clear, want)) continue;
        ++checked;
        if (!Near(frame.GetPixel(x, y), want)) {
          if (wrong++ == 0) firstX = x, firstY = y;
        }
      }
    ASSERT_GT(checked, t.w * t.h / 2);
    if (wrong > 0) {
      ++badFrames;
      failures << degrees << " deg: " << wrong << " wrong pixels, first at (" << firstX << ", " << firstY << ")\n";
    }
  }
  EXPECT_EQ(badFrames, 0) << failures.str();
}

INSTANTIATE_TEST_SUITE_P(Targets, SdlRendererRotationTest,
                         ::testing::Values(Turn{"CornerOfASmallTarget", 320, 240, 290.f, 30.f, 72},
                                           Turn{"InsideALargeTarget", 1500, 1500, 750.f, 750.f, 12}),
                         [](const ::testing::TestParamInfo<Turn>& i) { return std::string(i.param.name); });

// A turned quad inside a clip rectangle: nothing lands outside it, and inside it the quad is whole.
TEST_F(SdlRendererRotationClipTest, ClipRectangleHoldsForATurnedQuad) {
  const Turn t{"clip", 320, 240, 290.f, 30.f, 1};
  auto r = eng::SdlRenderer::Offscreen(t.w, t.h);
  ASSERT_NE(r, nullptr);
  auto tex = Blocks();
  const Color clear{0.2f, 0.2f, 0.2f, 1.f};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  const eng::Rect clip{200, 10, 100, 60};  // bottom-left origin
  for (float degrees : {17.f, 133.f, 251.f}) {
    Vertex v[4];
    Corners(t, degrees, v);
    r->BeginFrame(clear);
    r->SetClipRect(&clip);
    r->DrawTriangles(tex.get(), v, 4, idx, 6);
    r->SetClipRect(nullptr);
    eng::Texture frame;
    ASSERT_TRUE(r->ReadPixels(frame));
    r->EndFrame();
    int outside = 0, wrongInside = 0;
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x) {
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(t.h - y) - 0.5f;
        const bool in = cx > clip.x && cx < clip.x + clip.width && cy > clip.y && cy < clip.y + clip.height;
        if (!in) {
          outside += !Near(frame.GetPixel(x, y), clear);
          continue;
        }
        Color want;
        if (Expected(t, degrees, x, y, clear, want)) wrongInside += !Near(frame.GetPixel(x, y), want);
      }
    EXPECT_EQ(outside, 0) << degrees << " deg: pixels drawn outside the clip";
    EXPECT_EQ(wrongInside, 0) << degrees << " deg: pixels wrong inside the clip";
  }
}

}  // namespace
