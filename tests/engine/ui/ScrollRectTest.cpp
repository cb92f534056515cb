#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::ScrollRect;

// A 300 x 400 vertical list of 2000 units, its top at the view's top.
class ScrollTest : public test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    MakeCanvas();
    es = eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
    auto* sv = MakeRect("sv", canvas, {300, 400});
    sv->AddComponent<eng::Image>();
    sv->AddComponent<eng::RectMask2D>();
    auto* contentGo = MakeRect("content", sv, {300, 2000});
    content = contentGo->rectTransform();
    // With anchor and pivot both at top centre, the anchored y is the distance scrolled. Its
    // largest in-range value is 2000 - 400 = 1600. Other anchors would shift every number below.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll = sv->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
  }
  // Takes a canvas world position, converts it to screen pixels and processes the event straight
  // away, so successive phases are handled one by one.
  void Send(eng::PointerPhase phase, glm::vec2 world) {
    eng::Input::PushPointer({0, phase, ScreenOf(world)});
    es->Process();
  }
  float y() const { return content->anchoredPosition().y; }

  eng::EventSystem* es = nullptr;
  eng::RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

// The wheel over the list (or over a button in it) scrolls a tenth of the view a notch, down for a
// turn towards the player, and never past either end of the content, even on an elastic list.
TEST_F(ScrollTest, WheelScrollsWhatIsUnderItAndStopsAtTheEnds) {
  auto* item = MakeRect("item", content->gameObject(), {300, 100}, {0, -50});
  item->AddComponent<eng::Image>();
  item->AddComponent<eng::Button>();
  const auto wheel = [&](glm::vec2 world, glm::vec2 notches) {
    eng::Input::PushWheel({ScreenOf(world), notches});
    es->Process();
  };
  wheel({0, 150}, {0, -3});  // over the button at the top of the content
  EXPECT_FLOAT_EQ(y(), 120);
  wheel({0, 0}, {0, 1});
  EXPECT_FLOAT_EQ(y(), 80);
  // A touchpad's sideways scroll on a list that only goes up and down: rightwards is further on.
  wheel({0, 0}, {0.5f, 0});
  EXPECT_FLOAT_EQ(y(), 100);
  wheel({0, 0}, {0, 10});
  EXPECT_FLOAT_EQ(y(), 0) << "the top is the end";
  wheel({0, 0}, {0, -1000});
  EXPECT_FLOAT_EQ(y(), 1600) << "the bottom is the other";
  scroll->LateUpdate();
  EXPECT_FLOAT_EQ(y(), 1600) << "nothing to spring back from";
  wheel({1000, 1000}, {0, 5});  // outside the view
  EXPECT_FLOAT_EQ(y(), 1600);
}

TEST_F(ScrollTest, DragMovesTheContentAndTakesItFromAButtonInside) {
  auto* item = MakeRect("item", content->gameObject(), {300, 100}, {0, -50});
  item->AddComponent<eng::Image>();
  int clicks = 0;
  item->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
  content->SetAnchoredPosition({0, 500});
  Send(eng::PointerPhase::Down, {0, 0});
  Send(eng::PointerPhase::Move, {0, 50});   // the drag starts here
  Send(eng::PointerPhase::Move, {0, 150});  // and follows the pointer from here on
  // The first 50 units only start the drag. From there the pointer rises 150 - 50 = 100, so the
  // content goes from 500 to 600.
  EXPECT_FLOAT_EQ(y(), 600);
  Send(eng::PointerPhase::Move, {40, 100});  // horizontal movement is ignored
  EXPECT_FLOAT_EQ(y(), 550);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
  Send(eng::PointerPhase::Up, {40, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollTest, ElasticEdgeStretchesWithResistanceAndSettlesBack) {
  Send(eng::PointerPhase::Down, {0, 0});
  Send(eng::PointerPhase::Move, {0, -10});
  Send(eng::PointerPhase::Move, {0, -110});  // 100 past the top
  EXPECT_NEAR(y(), -ScrollRect::RubberDelta(100, 400), 1e-3);
  // The fixed number pins the resistance curve itself; the check above would still pass if
  // RubberDelta changed.
  EXPECT_NEAR(y(), -48.35f, 0.01f);
  Send(eng::PointerPhase::Up, {0, -110});
  RunFrames(3);
  // After a few frames the content is on its way back but has not yet reached the edge.
  EXPECT_GT(y(), -48.35f);
  EXPECT_LT(y(), 0);
  RunSeconds(1.0);
  EXPECT_NEAR(y(), 0, 0.5f);
  // Exactly zero, so the movement must really end and not just fade towards rest.
  EXPECT_EQ(scroll->velocity(), glm::vec2(0, 0));
}

TEST_F(ScrollTest, ClampedStopsAtTheEdge) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Send(eng::PointerPhase::Down, {0, 0});
  Send(eng::PointerPhase::Move, {0, -10});
  Send(eng::PointerPhase::Move, {0, -110});
  EXPECT_FLOAT_EQ(y(), 0);
  // The drag began at -10, so the pointer asks for an offset of 3010, which is cut to 1600.
  Send(eng::PointerPhase::Move, {0, 3000});
  EXPECT_FLOAT_EQ(y(), 1600);  // the bottom of the list at the bottom of the view
}

// Released at 1000 units/s with deceleration 0.135: after a second it moves at 135 units/s and has
// travelled the integral of 1000 * 0.135^t, about 432 units.
TEST_F(ScrollTest, InertiaDeceleratesAtTheConfiguredRate) {
  content->SetAnchoredPosition({0, 200});
  RunFrames(1);
  scroll->SetVelocity({0, 1000});
  RunSeconds(1.0);
  EXPECT_NEAR(scroll->velocity().y, 135.f, 2.f);
  // 1000 * 0.865 / 2.0025 is about 432. That puts y near 632, well inside the range, so the edges
  // play no part in the result.
  EXPECT_NEAR(y() - 200, 1000 * (1 - 0.135f) / std::log(1 / 0.135f), 10.f);
  RunSeconds(5.0);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0, 0));
}

TEST_F(ScrollTest, AFlickKeepsGoingAfterTheRelease) {
  content->SetAnchoredPosition({0, 200});
  Send(eng::PointerPhase::Down, {0, -150});
  for (int i = 1; i <= 6; ++i) {
    Send(eng::PointerPhase::Move, {0, -150 + i * 20.f});
    // A frame between moves gives the drag a duration; speed cannot be derived from distance
    // alone.
    RunFrames(1);
  }
  // The release is where the last move ended, -150 + 6 * 20 = -30, so it adds no movement of its
  // own.
  Send(eng::PointerPhase::Up, {0, -30});
  const float released = y();
  EXPECT_GT(scroll->velocity().y, 300);
  RunFrames(10);
  EXPECT_GT(y(), released + 20);
  RunSeconds(5.0);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0, 0));
  // The flick may run into the bottom edge; half a unit is allowed for settling there.
  EXPECT_LE(y(), 1600.5f);
}

TEST_F(ScrollTest, NormalizedPositionAndValueChanged) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  std::vector<glm::vec2> seen;
  scroll->onValueChanged.AddListener([&](glm::vec2 p) { seen.push_back(p); });
  RunFrames(1);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 1600);
  scroll->SetVerticalNormalizedPosition(0.25f);
  // Position 1 is the top and 0 the bottom, so 0.25 gives (1 - 0.25) * 1600 = 1200.
  EXPECT_FLOAT_EQ(y(), 1200);
  RunFrames(1);
  // Two changes before one frame give a single notification, carrying the last value. The frame
  // run earlier, with nothing moved, gave none.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].y, 0.25f);
  // Content shorter than the view fills it, so there is nothing to scroll: the position reads 0.
  content->SetSizeDelta({300, 100});
  content->SetAnchoredPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

}  // namespace
