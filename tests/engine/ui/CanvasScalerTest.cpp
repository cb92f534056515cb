#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::CanvasScaler;

struct ScaleCase {
  int screenW, screenH;
  float match;
  float scale;
  float canvasW, canvasH;
};

class ScalerFormula : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScalerFormula, ScaleAndCanvasSize) {
  const ScaleCase c = GetParam();
  CanvasScaler s;
  s.referenceResolution = {720, 1280};
  s.matchWidthOrHeight = c.match;
  const glm::vec2 screen(c.screenW, c.screenH);
  EXPECT_NEAR(s.ScaleFor(screen), c.scale, 1e-4f);
  const glm::vec2 size = s.CanvasSizeFor(screen);
  EXPECT_NEAR(size.x, c.canvasW, 0.01f);
  EXPECT_NEAR(size.y, c.canvasH, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalerFormula,
                         ::testing::Values(ScaleCase{720, 1280, 0, 1, 720, 1280},         // the reference itself
                                           ScaleCase{1080, 2340, 0, 1.5f, 720, 1560},     // tall phone, width matched
                                           ScaleCase{1536, 2048, 0, 2.13333f, 720, 960},  // wide tablet, width matched
                                           ScaleCase{1536, 2048, 1, 1.6f, 960, 1280},     // wide tablet, height matched
                                           ScaleCase{1080, 1920, 0.5f, 1.5f, 720,
                                                     1280},  // same aspect: every match agrees
                                           // 0.5 takes the geometric mean of the two ratios: sqrt(1 * 1560/1280).
                                           ScaleCase{720, 1560, 0.5f, 1.103970f, 652.192f, 1413.083f}));

// The design size the game computes (width kept, height = screenH / (screenW / refW), truncated)
// must be the canvas size bit for bit, on screens whose ratio is not a round number.
TEST(ScalerExactness, WidthMatchedCanvasEqualsTheDesignFormula) {
  CanvasScaler s;
  s.referenceResolution = {720, 1280};
  s.matchWidthOrHeight = 0;
  for (glm::ivec2 screen : {glm::ivec2{1079, 2000}, glm::ivec2{1170, 2532}, glm::ivec2{833, 1777}}) {
    const glm::vec2 size = s.CanvasSizeFor(glm::vec2(screen));
    const float w = 720.f;
    const float designH = static_cast<float>(screen.y) / (static_cast<float>(screen.x) / w);
    EXPECT_EQ(size.x, 720.f);
    EXPECT_EQ(size.y, designH) << screen.x << "x" << screen.y;
    EXPECT_EQ(static_cast<int>(size.y), static_cast<int>(designH));
  }
  s.matchWidthOrHeight = 1;
  const glm::vec2 size = s.CanvasSizeFor({1537, 2049});
  EXPECT_EQ(size.y, 1280.f);
  EXPECT_EQ(size.x, 1537.f / (2049.f / 1280.f));
}

TEST(ScalerModes, ExpandAndShrinkAndConstant) {
  CanvasScaler s;
  s.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  EXPECT_FLOAT_EQ(s.ScaleFor({1536, 2048}), 1.6f);
  s.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(s.ScaleFor({1536, 2048}), 2048.f / 960.f);
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2;
  EXPECT_FLOAT_EQ(s.ScaleFor({1536, 2048}), 2.f);
}

class CanvasSpace : public test::UITest {};

TEST_F(CanvasSpace, RootRectFollowsTheScreenAndWorldIsCentred) {
  eng::Input::SetScreenSize(1080, 2340);
  MakeCanvas();
  auto* c = canvas->GetComponent<eng::Canvas>();
  RunFrames(1);
  EXPECT_FLOAT_EQ(c->scaleFactor(), 1.5f);
  EXPECT_EQ(c->size(), glm::vec2(720, 1560));
  EXPECT_EQ(c->WorldToScreenPoint({0, 0, 0}), glm::vec2(540, 1170));
  EXPECT_EQ(c->WorldToScreenPoint({360, 780, 0}), glm::vec2(1080, 2340));
  const glm::vec3 w = c->ScreenToWorldPoint({0, 0});
  EXPECT_FLOAT_EQ(w.x, -360);
  EXPECT_FLOAT_EQ(w.y, -780);

  // A rect stretched to the canvas spans it exactly.
  auto* full = MakeRect("full", canvas, {0, 0});
  full->rectTransform()->StretchToParent();
  auto corners = full->rectTransform()->GetWorldCorners();
  EXPECT_FLOAT_EQ(corners[0].x, -360);
  EXPECT_FLOAT_EQ(corners[2].y, 780);

  // The screen grows: the canvas follows on the next frame.
  eng::Input::SetScreenSize(1536, 2048);
  RunFrames(1);
  EXPECT_EQ(c->size(), glm::vec2(720, 2048.f / (1536.f / 720.f)));
}

TEST_F(CanvasSpace, ScreenPointConversionsThroughARotatedScaledRect) {
  MakeCanvas();
  auto* panel = MakeRect("panel", canvas, {200, 100}, {100, 50});
  panel->transform()->SetLocalEulerAngles({0, 0, 90});
  panel->transform()->SetLocalScale({2, 2, 1});
  auto* rt = panel->rectTransform();
  // Local (10, 0) is 20 units up from the panel's centre after the quarter turn and doubling.
  const glm::vec2 screen = eng::RectTransformUtility::WorldToScreenPoint(nullptr, rt->TransformPoint({10, 0, 0}));
  EXPECT_NEAR(screen.x, 360 + 100, 1e-3);
  EXPECT_NEAR(screen.y, 640 + 50 + 20, 1e-3);
  glm::vec2 local;
  ASSERT_TRUE(eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, nullptr, local));
  EXPECT_NEAR(local.x, 10, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  EXPECT_TRUE(eng::RectTransformUtility::RectangleContainsScreenPoint(rt, screen));
  // 150 units right of the centre is outside: the turned panel is 200 wide and 400 tall.
  EXPECT_FALSE(eng::RectTransformUtility::RectangleContainsScreenPoint(rt, {360 + 100 + 150, 640 + 50}));
  EXPECT_TRUE(eng::RectTransformUtility::RectangleContainsScreenPoint(rt, {360 + 100 + 90, 640 + 50 + 190}));
}

}  // namespace
