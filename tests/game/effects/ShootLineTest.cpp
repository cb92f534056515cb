// The aiming line: the dots it lays out, their drift and wrap, the shrink along the line, the
// bounce off the side walls (with the dot turned to the mirrored angle) and aiming by turning.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "game/effects/ShootLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

class ShootLineTest : public test::EngineTest {
 protected:
  // The defaults: 30 dots over 1200 from y 50, walls at +-250 for dots of radius 20.
  ShootLine* Make(float speed = 1, float minScale = 0.3f) {
    auto* dot = eng::GameObject::Create("dot");
    dot->SetActive(false);
    auto* go = eng::GameObject::Create("aim");
    go->SetActive(false);
    balls_ = eng::GameObject::Create("balls")->transform();
    line_ = go->AddComponent<ShootLine>();
    line_->sources = dot;
    line_->ballParent = balls_;
    line_->speed = speed;
    line_->minScale = minScale;
    go->SetActive(true);
    return line_;
  }
  glm::vec3 DotAt(int i) const { return line_->tfs[i]->localPosition(); }
  static float Angle(float z) {  // 0..360
    float a = std::fmod(z, 360.f);
    return a < 0 ? a + 360 : a;
  }

  ShootLine* line_ = nullptr;
  eng::Transform* balls_ = nullptr;
};

TEST_F(ShootLineTest, LaysOutEvenlySpacedShownDotsUnderTheBallParent) {
  ShootLine* s = Make();
  ASSERT_EQ(s->tfs.size(), 30u);
  ASSERT_EQ(s->poses.size(), 30u);
  EXPECT_EQ(s->MaxL, 1250);
  EXPECT_EQ(s->mv, glm::vec3(0, 1200, 0));
  EXPECT_EQ(s->width, 500);
  EXPECT_EQ(s->halfWidth, 250);
  EXPECT_EQ(balls_->childCount(), 30);
  for (int k = 0; k < 30; ++k) {
    EXPECT_EQ(s->poses[k], glm::vec3(0, 50 + 40 * k, 0));
    EXPECT_TRUE(s->tfs[k]->gameObject()->activeSelf());
    EXPECT_EQ(s->tfs[k]->parent(), balls_);
  }
}

TEST_F(ShootLineTest, DotsDriftByTheSpeedEachFrameShrinkAlongTheLineAndWrap) {
  ShootLine* s = Make(1, 0.3f);
  RunFrames(1);
  EXPECT_EQ(DotAt(0), glm::vec3(0, 51, 0));
  EXPECT_EQ(DotAt(10), glm::vec3(0, 451, 0));
  EXPECT_NEAR(s->tfs[10]->localScale().x, 1 - 451.f / 1250 * 0.7f, 1e-5f);
  // Per frame, not per second: a long frame moves a dot no farther.
  RunFrames(1, 0.5);
  EXPECT_EQ(DotAt(0), glm::vec3(0, 52, 0));
  // Past the end of the line a dot comes back by the line's length.
  s->poses[29] = {0, 1250, 0};
  RunFrames(1);
  EXPECT_EQ(DotAt(29), glm::vec3(0, 51, 0));
}

TEST_F(ShootLineTest, FullScaleWhenMinScaleIsOne) {
  ShootLine* s = Make(1, 1);
  s->tfs[5]->SetLocalScale({3, 3, 3});
  RunFrames(1);
  EXPECT_EQ(s->tfs[5]->localScale(), glm::vec3(3, 3, 3)) << "left alone";
}

struct WallCase {
  float x, want;
};

TEST_F(ShootLineTest, DotsBounceOffTheSideWalls) {
  const WallCase cases[] = {
      {260, 240},    // 10 past the right wall
      {-260, -240},  // and the left
      {250, 250},    // on the wall
      {100, 100},    // inside
      {800, -200},   // across to the left wall and back
  };
  ShootLine* s = Make(0, 1);
  for (const auto& c : cases) {
    s->poses[3] = {c.x, 100, 0};
    RunFrames(1);
    EXPECT_FLOAT_EQ(DotAt(3).x, c.want) << "x " << c.x;
    EXPECT_FLOAT_EQ(DotAt(3).y, 100);
  }
}

TEST_F(ShootLineTest, TurningTheLineAimsItAndABounceMirrorsTheDotsAngle) {
  ShootLine* s = Make(0, 1);
  s->transform()->SetEulerAngles({0, 0, -30});  // aimed 30 degrees to the right
  RunFrames(1);
  // Dot 5 at 250 along the line: x 125, y 216.5, short of the wall; turned as the line is.
  EXPECT_NEAR(DotAt(5).x, 125, 1e-3f);
  EXPECT_NEAR(DotAt(5).y, 250 * std::cos(glm::radians(30.f)), 1e-3f);
  EXPECT_NEAR(Angle(s->tfs[5]->eulerAngles().z), 330, 1e-2f);
  // Dot 12 at 530: x 265 crosses the wall at 250 and comes back to 235, turned to 180 - (-30).
  EXPECT_NEAR(DotAt(12).x, 235, 1e-3f);
  EXPECT_NEAR(DotAt(12).y, 530 * std::cos(glm::radians(30.f)), 1e-3f);
  EXPECT_NEAR(Angle(s->tfs[12]->eulerAngles().z), 210, 1e-2f);

  s->unitCanRotation = false;
  s->tfs[12]->SetEulerAngles({0, 0, 0});
  RunFrames(1);
  EXPECT_NEAR(Angle(s->tfs[12]->eulerAngles().z), 0, 1e-2f) << "dots keep their own angle";
}

TEST_F(ShootLineTest, NoDotsWithoutTemplateOrCount) {
  auto* go = eng::GameObject::Create("aim");
  go->SetActive(false);
  auto* s = go->AddComponent<ShootLine>();
  s->maxBall = 0;
  go->SetActive(true);
  EXPECT_TRUE(s->tfs.empty());
  EXPECT_EQ(s->MaxL, 1250);
  RunFrames(2);
}

}  // namespace
