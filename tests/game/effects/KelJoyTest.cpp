// The joystick from real pointer drags through the event system: the knob follows the pointer,
// stops on the circle of half its width plus overSize, and the reported direction is the unit
// vector of the knob's position.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/effects/KelJoy.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace {

class KelJoyTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Input::Reset();
    eng::Input::SetScreenSize(720, 1280);
    canvas_ = eng::GameObject::Create("canvas", nullptr, true)->AddComponent<eng::Canvas>();
    canvas_->gameObject()->AddComponent<eng::CanvasScaler>();
    canvas_->UpdateRect();
    es_ = eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
    // A 400 x 400 pad at the centre of the screen with a 160-wide knob: radius 80 + 20.
    auto* pad = eng::GameObject::Create("pad", canvas_->transform(), true);
    pad->rectTransform()->SetSizeDelta({400, 400});
    pad->AddComponent<eng::Image>();
    auto* knob = eng::GameObject::Create("knob", pad->transform(), true);
    knob->rectTransform()->SetSizeDelta({160, 160});
    knob->AddComponent<eng::Image>();
    knob_ = knob->rectTransform();
    joy_ = pad->AddComponent<KelJoy>();
    joy_->content = knob_;
    joy_->movementType = eng::ScrollRect::MovementType::Unrestricted;
    joy_->inertia = false;
    joy_->onDrag = [this](glm::vec2 d) { reports_.push_back(d); };
    RunFrames(1);
  }
  void TearDown() override {
    eng::Input::Reset();
    EngineTest::TearDown();
  }
  void Send(eng::PointerPhase phase, glm::vec2 world) {
    eng::Input::PushPointer({0, phase, canvas_->WorldToScreenPoint({world.x, world.y, 0})});
    es_->Process();
  }
  // Presses at the centre, starts the drag just beside it, then moves by `by` from there.
  void DragBy(glm::vec2 by) {
    Send(eng::PointerPhase::Down, {0, 0});
    Send(eng::PointerPhase::Move, {0, 20});
    Send(eng::PointerPhase::Move, glm::vec2(0, 20) + by);
  }
  static bool Near(glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 1e-3f; }

  eng::Canvas* canvas_ = nullptr;
  eng::EventSystem* es_ = nullptr;
  eng::RectTransform* knob_ = nullptr;
  KelJoy* joy_ = nullptr;
  std::vector<glm::vec2> reports_;
};

TEST_F(KelJoyTest, RadiusIsHalfTheKnobPlusOverSize) { EXPECT_FLOAT_EQ(joy_->_mRadius, 100); }

TEST_F(KelJoyTest, AFarDragHoldsTheKnobOnTheCircleAndReportsTheDirection) {
  DragBy({300, 400});
  ASSERT_FALSE(reports_.empty());
  EXPECT_TRUE(Near(reports_.back(), {0.6f, 0.8f}));
  EXPECT_TRUE(Near(knob_->anchoredPosition(), {60, 80}));
  // Further on, round to the other side: still on the circle.
  Send(eng::PointerPhase::Move, {-500, 20});
  EXPECT_TRUE(Near(reports_.back(), {-1, 0}));
  EXPECT_TRUE(Near(knob_->anchoredPosition(), {-100, 0}));
}

TEST_F(KelJoyTest, ADragInsideTheCircleIsFollowedExactly) {
  DragBy({30, -40});
  EXPECT_TRUE(Near(knob_->anchoredPosition(), {30, -40}));
  EXPECT_TRUE(Near(reports_.back(), {0.6f, -0.8f}));
}

TEST_F(KelJoyTest, BackAtTheCentreReportsNoDirection) {
  DragBy({50, 0});
  Send(eng::PointerPhase::Move, {0, 20});
  EXPECT_TRUE(Near(knob_->anchoredPosition(), {0, 0}));
  const glm::vec2 d = reports_.back();
  EXPECT_FALSE(std::isnan(d.x) || std::isnan(d.y));
  EXPECT_TRUE(Near(d, {0, 0}));
}

}  // namespace
