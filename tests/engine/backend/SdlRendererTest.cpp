#include "engine/backend/render/SdlRenderer.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "tests/support/EngineFixture.h"

namespace {

using eng::Color;
using eng::Vertex;

// 40 x 30 pixels, origin bottom-left as the engine sees it; screenshots read rows from the top.
class SdlRendererTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    r_ = eng::SdlRenderer::Offscreen(kW, kH);
    ASSERT_NE(r_, nullptr);
  }
  // A quad from (x0, y0) to (x1, y1) in screen pixels, uv (0,0) at its top-left.
  void Quad(const eng::Texture* t, float x0, float y0, float x1, float y1, Color c = Color::White()) {
    const Vertex v[4] = {{{x0, y0}, {0, 1}, c}, {{x1, y0}, {1, 1}, c}, {{x1, y1}, {1, 0}, c}, {{x0, y1}, {0, 0}, c}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r_->DrawTriangles(t, v, 4, idx, 6);
  }
  // The pixel at screen (x, y) measured from the bottom-left, read back from the frame.
  Color At(int x, int y) {
    eng::Texture frame;
    EXPECT_TRUE(r_->ReadPixels(frame));
    return frame.GetPixel(x, kH - 1 - y);
  }
  static void ExpectColor(const Color& got, const Color& want, const char* where) {
    SCOPED_TRACE(where);
    SCOPED_TRACE(got.ToHex());
    EXPECT_NEAR(got.r, want.r, 0.02f) << where;
    EXPECT_NEAR(got.g, want.g, 0.02f) << where;
    EXPECT_NEAR(got.b, want.b, 0.02f) << where;
    EXPECT_NEAR(got.a, want.a, 0.02f) << where;
  }

  static constexpr int kW = 40;
  static constexpr int kH = 30;
  std::unique_ptr<eng::SdlRenderer> r_;
};

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kYellow{1, 1, 0, 1};
const Color kBlack = Color::Black();

TEST_F(SdlRendererTest, PlainQuadLandsWithYUp) {
  r_->BeginFrame(kBlack);
  Quad(nullptr, 10, 0, 20, 10, kRed);  // bottom strip
  r_->EndFrame();
  ExpectColor(At(15, 5), kRed, "inside, near the bottom");
  ExpectColor(At(15, 25), kBlack, "above it");
  ExpectColor(At(5, 5), kBlack, "left of it");
  eng::Texture frame;
  ASSERT_TRUE(r_->ReadPixels(frame));
  ExpectColor(frame.GetPixel(15, 25), kRed, "screenshot row 25 from the top");
}

// Four 4x4 quadrants: red top-left, green top-right, blue bottom-left, yellow bottom-right.
eng::Texture Quadrants() {
  eng::Texture t(8, 8);
  t.linearFilter = false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t.SetPixel(x, y, y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kYellow));
  return t;
}

TEST_F(SdlRendererTest, TextureIsUprightAndTinted) {
  const eng::Texture t = Quadrants();
  r_->BeginFrame(kBlack);
  Quad(&t, 0, 10, 20, 30);
  Quad(&t, 20, 0, 40, 20, Color{1, 1, 1, 0.5f});
  r_->EndFrame();
  ExpectColor(At(5, 25), kRed, "top-left");
  ExpectColor(At(15, 25), kGreen, "top-right");
  ExpectColor(At(5, 15), kBlue, "bottom-left");
  ExpectColor(At(15, 15), kYellow, "bottom-right");
  // Half alpha blends over black with straight alpha; the frame stays opaque.
  ExpectColor(At(25, 15), Color{0.5f, 0, 0, 1}, "tinted top-left");
  ExpectColor(At(35, 5), Color{0.5f, 0.5f, 0, 1}, "tinted bottom-right");
}

TEST_F(SdlRendererTest, RotatedAndMirroredQuadsKeepTheirTexture) {
  const eng::Texture t = Quadrants();
  r_->BeginFrame(kBlack);
  // Turned a quarter anticlockwise about its centre (20, 15): the top edge now faces left.
  const Color w = Color::White();
  const Vertex v[4] = {{{30, 5}, {0, 1}, w}, {{30, 25}, {1, 1}, w}, {{10, 25}, {1, 0}, w}, {{10, 5}, {0, 0}, w}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  r_->DrawTriangles(&t, v, 4, idx, 6);
  r_->EndFrame();
  ExpectColor(At(14, 9), kRed, "texture top-left now bottom-left");
  ExpectColor(At(14, 21), kGreen, "texture top-right now top-left");
  ExpectColor(At(26, 9), kBlue, "texture bottom-left now bottom-right");
  ExpectColor(At(26, 21), kYellow, "texture bottom-right now top-right");

  // Mirrored by swapping x: the blit path must flip too.
  r_->BeginFrame(kBlack);
  Quad(&t, 20, 0, 0, 20);
  r_->EndFrame();
  ExpectColor(At(5, 15), kGreen, "mirrored top-left");
  ExpectColor(At(15, 15), kRed, "mirrored top-right");
}

TEST_F(SdlRendererTest, ClipRectsAreBottomLeftAndEmptyClipsDrawNothing) {
  r_->BeginFrame(kBlack);
  const eng::Rect clip{10, 0, 10, 10};
  r_->SetClipRect(&clip);
  Quad(nullptr, 0, 0, kW, kH, kGreen);
  const eng::Rect empty{30, 20, 0, 5};
  r_->SetClipRect(&empty);
  Quad(nullptr, 0, 0, kW, kH, kRed);
  r_->SetClipRect(nullptr);
  Quad(nullptr, 30, 20, 40, 30, kBlue);
  r_->EndFrame();
  ExpectColor(At(15, 5), kGreen, "inside the clip");
  ExpectColor(At(15, 15), kBlack, "above the clip");
  ExpectColor(At(5, 5), kBlack, "left of the clip");
  ExpectColor(At(35, 25), kBlue, "after lifting the clip");
  ExpectColor(At(35, 5), kBlack, "nothing from the empty clip");
}

TEST_F(SdlRendererTest, UploadsATextureOnceUntilItChanges) {
  auto t = std::make_shared<eng::Texture>(1, 1);
  t->SetPixel(0, 0, kRed);
  for (int i = 0; i < 3; ++i) {
    r_->BeginFrame(kBlack);
    Quad(t.get(), 0, 0, 10, 10);
    Quad(t.get(), 10, 0, 20, 10);
    r_->EndFrame();
  }
  EXPECT_EQ(r_->textureUploads(), 1);
  t->SetPixel(0, 0, kBlue);
  r_->BeginFrame(kBlack);
  Quad(t.get(), 0, 0, 10, 10);
  r_->EndFrame();
  EXPECT_EQ(r_->textureUploads(), 2);
  ExpectColor(At(5, 5), kBlue, "new pixels");

  // A texture may outlive its renderer, and a new renderer uploads it afresh.
  r_ = eng::SdlRenderer::Offscreen(kW, kH);
  r_->BeginFrame(kBlack);
  Quad(t.get(), 0, 0, 10, 10);
  r_->EndFrame();
  EXPECT_EQ(r_->textureUploads(), 1);
  ExpectColor(At(5, 5), kBlue, "after a renderer change");
  r_.reset();
  t.reset();
}

TEST_F(SdlRendererTest, ScreenshotIsAPngOfTheLastFrame) {
  r_->BeginFrame(kBlack);
  Quad(nullptr, 0, 0, 20, 15, kGreen);
  r_->EndFrame();
  const auto file = dataDir() / "shot.png";
  ASSERT_TRUE(eng::SaveScreenshot(*r_, file));
  auto loaded = eng::Texture::LoadFile(file);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width(), kW);
  EXPECT_EQ(loaded->height(), kH);
  ExpectColor(loaded->GetPixel(5, kH - 5), kGreen, "bottom-left in the file");
  ExpectColor(loaded->GetPixel(35, 5), kBlack, "top-right in the file");
}

TEST_F(SdlRendererTest, ResizedOffscreenReportsItsNewSize) {
  ASSERT_TRUE(r_->ResizeOffscreen(30, 40));
  EXPECT_EQ(r_->width(), 30);
  EXPECT_EQ(r_->height(), 40);
  r_->BeginFrame(kBlack);
  Quad(nullptr, 0, 30, 30, 40, kRed);
  r_->EndFrame();
  eng::Texture frame;
  ASSERT_TRUE(r_->ReadPixels(frame));
  EXPECT_EQ(frame.height(), 40);
  ExpectColor(frame.GetPixel(10, 5), kRed, "top rows");
}

}  // namespace

namespace {

// Neighbouring pieces of a stretched nine-slice share fractional edges; no pixel between them may
// be left showing what lies behind.
TEST_F(SdlRendererTest, NeighboursOnFractionalEdgesLeaveNoSeam) {
  eng::Texture white(4, 4);
  white.Fill(Color::White());
  r_->BeginFrame(kBlack);
  const float edges[] = {0.f, 3.6f, 10.3f, 17.5f, 25.8f, 40.f};
  for (int i = 0; i + 1 < 6; ++i) {
    Quad(&white, edges[i], 2.4f, edges[i + 1], 12.7f);  // textured: the blit path
    Quad(nullptr, edges[i], 15.2f, edges[i + 1], 27.9f, kRed);  // plain: the fill path
  }
  r_->EndFrame();
  eng::Texture frame;
  ASSERT_TRUE(r_->ReadPixels(frame));
  for (int x = 0; x < kW; ++x) {
    ExpectColor(frame.GetPixel(x, kH - 1 - 7), Color::White(), "textured row");
    ExpectColor(frame.GetPixel(x, kH - 1 - 21), kRed, "plain row");
  }
}

}  // namespace
