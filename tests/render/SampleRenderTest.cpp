// The sample prefab (resources/Samples/sample.prefab.json) drawn by the headless backend's offscreen
// renderer at 720 x 1280, where one design unit is one pixel. The frame is written to
// <build>/temp/sample.png for a person to look at; the test checks pixels whose colour the prefab
// fixes: plain swatches, the panel body, a button, text strokes, list rows inside the scroll
// view's viewport and the frame around it, where rows that run past the viewport must not show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

eng::Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f, 1.f};
}

// Within two steps of 255 per channel: blits of plain colours are exact, filtering is not involved.
::testing::AssertionResult Near(const eng::Color& got, const eng::Color& want, const std::string& where) {
  const float tol = 2.5f / 255.f;
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << where << ": got (" << got.r * 255 << ", " << got.g * 255 << ", "
                                       << got.b * 255 << "), want (" << want.r * 255 << ", " << want.g * 255 << ", "
                                       << want.b * 255 << ")";
}

class SampleRenderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetRoot(test::SourceResources());
    eng::BackendOptions bo;
    bo.width = kWidth;
    bo.height = kHeight;
    ASSERT_TRUE(backend_.Init(bo));
    auto prefab = eng::Resources::Load<eng::Prefab>("Samples/sample");
    ASSERT_NE(prefab, nullptr) << ::testing::PrintToString(log_->Errors());
    sample_ = eng::Instantiate(prefab->root());
    ASSERT_NE(sample_, nullptr);
    RunFrames(1);

    eng::Renderer& r = *backend_.renderer();
    r.BeginFrame(eng::Color{0, 0, 0, 1});
    eng::UIRenderer::Render(r);
    r.EndFrame();
    ASSERT_TRUE(r.ReadPixels(frame_));
    ASSERT_EQ(frame_.width(), kWidth);
    ASSERT_EQ(frame_.height(), kHeight);
  }

  // Pixel at x, y from the top-left corner, as in the PNG.
  eng::Color At(int x, int y) const { return frame_.GetPixel(x, y); }

  // Pixels of a rectangle (top-left corner, size) that differ clearly from a colour.
  int CountUnlike(int x0, int y0, int w, int h, const eng::Color& c) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const eng::Color p = At(x, y);
        if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 0.3f) ++n;
      }
    return n;
  }

  eng::HeadlessBackend backend_;
  eng::GameObject* sample_ = nullptr;
  eng::Texture frame_;
};

TEST_F(SampleRenderTest, WritesTheFrameAsPng) {
  const auto dir = std::filesystem::path(ZEMLO_BINARY_DIR) / "temp";
  std::filesystem::create_directories(dir);
  const auto file = dir / "sample.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(eng::SaveScreenshot(*backend_.renderer(), file));
  auto back = eng::Texture::LoadFile(file);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), kWidth);
  EXPECT_EQ(back->height(), kHeight);
  EXPECT_TRUE(Near(back->GetPixel(391, 488), Hex(0xE8453C), "red swatch read back from the PNG"));
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

struct PixelCase {
  const char* what;
  int x, y;  // from the top-left
  unsigned rgb;
};

TEST_F(SampleRenderTest, PlainColoursLandWhereThePrefabPutsThem) {
  const PixelCase cases[] = {
      {"background", 20, 150, 0x1B2640},
      {"top bar", 360, 20, 0x2E4A7A},
      {"red swatch", 391, 488, 0xE8453C},
      {"green swatch", 457, 488, 0x3CB45A},
      {"blue swatch", 523, 488, 0x3C78E8},
      {"yellow swatch", 589, 488, 0xF5C832},
      {"scroll frame left of the viewport", 55, 960, 0x2A3B5E},
      {"first row, right of its label", 620, 842, 0xFFFFFF},
      {"second row, right of its label", 620, 912, 0xE3EBF7},
      {"viewport between the first two rows", 620, 883, 0xF4F7FC},
      {"fifth row, cut by the viewport's bottom edge", 620, 1106, 0xFFFFFF},
      // Rows run on far below the viewport: clipped, the frame and the background show instead.
      {"scroll frame below the viewport", 360, 1115, 0x2A3B5E},
      {"background below the scroll view", 360, 1126, 0x1B2640},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(At(c.x, c.y), Hex(c.rgb), c.what));
}

TEST_F(SampleRenderTest, SlicedPanelAndButtonsKeepTheirSpriteColours) {
  // The panel's light body stretches between its nine-slice borders.
  const eng::Color body = At(360, 435);
  EXPECT_GT(body.r, 0.9f);
  EXPECT_GT(body.b, 0.9f);
  // Its blue rim stays thin on a 640-wide panel: just inside the left edge, blue dominates.
  const eng::Color rim = At(44, 420);
  EXPECT_GT(rim.b, rim.r + 0.25f);
  // Green and orange buttons, away from their labels.
  const eng::Color play = At(80, 1200);
  EXPECT_GT(play.g, play.r + 0.2f);
  EXPECT_GT(play.g, play.b + 0.2f);
  const eng::Color options = At(640, 1200);
  EXPECT_GT(options.r, options.b + 0.4f);
}

TEST_F(SampleRenderTest, TextsDrawStrokesInsideTheirRects) {
  // Chinese line (rect 80..640 x 312..368) and English line (80..640 x 374..418) on the panel body.
  const eng::Color body = At(360, 435);
  EXPECT_GT(CountUnlike(80, 312, 560, 56, body), 500);
  EXPECT_GT(CountUnlike(80, 374, 560, 44, body), 300);
  // The first row's label (left part of the row) against the row's white.
  EXPECT_GT(CountUnlike(110, 818, 200, 48, Hex(0xFFFFFF)), 200);
  // And nothing of a text outside them: the panel body between the lines and the stars is clean.
  EXPECT_EQ(CountUnlike(100, 428, 520, 14, body), 0);
}

TEST_F(SampleRenderTest, RotatedAndStretchedCarsKeepTheirShapes) {
  // carRotated: 224 x 112 at (190, 690), turned 30 degrees anticlockwise. Its right end rises: the
  // point 60 units along its axis and 35 across, (224, 630), lies above the unturned car's top edge
  // (y 634) and is painted body red, while the unturned car's bottom-right corner is empty.
  const eng::Color bg = Hex(0x1B2640);
  EXPECT_EQ(CountUnlike(219, 624, 12, 12, bg), 144);
  const eng::Color body = At(224, 630);
  EXPECT_GT(body.r, body.g + 0.4f);
  EXPECT_EQ(CountUnlike(290, 735, 8, 8, bg), 0);
  // carStretched: 300 x 100 scaled (1.1, 0.7) at (530, 690) covers 365..695 x 655..725; the bus
  // fills its sprite's middle 610 x 217 of 750 x 250 texels, so it is painted over 398..666 x 660..720.
  // Unscaled it would reach y 640 and 740, into the empty bands above and below.
  EXPECT_EQ(CountUnlike(404, 680, 10, 20, bg), 200);
  EXPECT_EQ(CountUnlike(500, 640, 60, 8, bg), 0);
  EXPECT_EQ(CountUnlike(500, 732, 60, 8, bg), 0);
}

}  // namespace
