// Slides of ShowByTransform and HideByTransform: what runs at once, the one-frame wait behind the
// covered window, the overlay, the slide's values and the end actions.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPosition.h"
#include "tests/support/EngineFixture.h"
#include "tests/game/ui/RecordingWindow.h"
#include "game/ui/list/KelPanel.h"
#include "game/ui/transition/WindowTransformManager.h"
#include "game/ui/window/WindowManager.h"

namespace {

using Lines = std::vector<std::string>;
using TT = WindowTransformManager::TransformType;

// Plays the animated forms of Show and Hide frame by frame and checks what has happened at each
// stage. A slide runs the hooks at once, leaves the old window in front for one frame, then moves
// the incoming window's content panel to its place while the overlay is on, and calls the end
// action last. Where there is nothing to slide over, the same calls finish immediately. Windows
// and end actions write into one journal, so the tests can also check where "end" falls among the
// hooks.
class WindowTransitionTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ui_ = eng::GameObject::Create("UIEngine", nullptr, true);
    windows_ = eng::GameObject::Create("windows", ui_->transform(), true);
    top_ = eng::GameObject::Create("top", ui_->transform(), true);
    WindowManager::inst().parent = windows_;
    // Init comes last because it takes the "top" child of ui_ as the overlay and switches it off,
    // so that child has to exist by now.
    WindowTransformManager::inst().Init(ui_);
  }
  test::RecordingWindow* Make(const std::string& name) {
    return test::MakeWindow<test::RecordingWindow>(name, windows_, journal_);
  }
  Lines Take() {
    auto out = journal_;
    journal_.clear();
    return out;
  }
  // The slide moves the content panel inside the window, not the window itself, so the offset has
  // to be read here.
  static float PanelX(Window* w) { return w->contentPanel->transform()->localPosition().x; }
  bool Overlay() const { return top_->activeSelf(); }
  // The end action as a journal line.
  Window::Callback End(const std::string& tag = "end") {
    // The tag is captured by value because the action may run many frames later, when the string
    // passed to End is long gone.
    return [this, tag] { journal_.push_back(tag); };
  }

  eng::GameObject* ui_ = nullptr;
  eng::GameObject* windows_ = nullptr;
  eng::GameObject* top_ = nullptr;
  Lines journal_;
};

TEST_F(WindowTransitionTest, InitHidesTheOverlayAndMakesBothSlides) {
  EXPECT_FALSE(Overlay());
  auto& m = WindowTransformManager::inst();
  EXPECT_EQ(m.topGo.get(), top_);
  ASSERT_NE(m.tfs[0], nullptr);
  ASSERT_NE(m.tfs[1], nullptr);
}

// No window is covered, so there is no slide to wait for: "end" follows the show hooks within the
// same call, without a frame being run.
TEST_F(WindowTransitionTest, ShowByTransformOnAnEmptyStackShowsAndEndsAtOnce) {
  auto* a = Make("A");
  Take();
  a->ShowByTransform(End());
  EXPECT_EQ(Take(), Lines({"A.DoTop", "A.OnTop", "A.DoShow", "A.OnShow", "end"}));
  EXPECT_FALSE(Overlay());
}

TEST_F(WindowTransitionTest, ShowByTransformWaitsOneFrameBehindTheCoveredWindowThenSlidesIn) {
  auto* p = Make("P");
  auto* w = Make("W");
  p->Show();
  Take();
  w->ShowByTransform(End(), TT::RightToLeft);
  // W's hooks ran at once; P got none and is back in front.
  EXPECT_EQ(Take(), Lines({"W.DoTop", "W.OnTop", "W.DoShow", "W.OnShow"}));
  // W is active but sits behind P for this frame, so the stack reads W, P although W's top hook
  // has already run.
  EXPECT_TRUE(w->gameObject()->activeSelf());
  EXPECT_EQ(WindowManager::inst().topWindow(), p);
  EXPECT_LT(w->transform()->GetSiblingIndex(), p->transform()->GetSiblingIndex());
  EXPECT_TRUE(Overlay());

  RunFrames(1);
  // From the next frame on W is in front, its content at the start offset.
  EXPECT_EQ(WindowManager::inst().topWindow(), w);
  EXPECT_GT(w->transform()->GetSiblingIndex(), p->transform()->GetSiblingIndex());
  EXPECT_FLOAT_EQ(PanelX(w), 540.f);
  auto* tw = w->contentPanel->gameObject()->GetComponent<eng::TweenPosition>();
  ASSERT_NE(tw, nullptr);
  EXPECT_FLOAT_EQ(tw->duration, 0.3f);
  EXPECT_EQ(tw->to, glm::vec3(0, 0, 0));
  // Bringing W to the front writes no line, as its top hook ran in the call itself; a second DoTop
  // here would be a repeat.
  EXPECT_TRUE(Take().empty());

  // About 0.2 of the 0.3 seconds have passed, so the panel must be strictly between the two ends.
  // The next 0.2 seconds carry it past the end.
  RunSeconds(0.2);
  EXPECT_GT(PanelX(w), 0.f);
  EXPECT_LT(PanelX(w), 540.f);
  EXPECT_TRUE(Overlay());
  EXPECT_TRUE(Take().empty());

  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(PanelX(w), 0.f);
  EXPECT_FALSE(Overlay());
  // The covered window received nothing during the whole slide.
  EXPECT_EQ(Take(), Lines({"end"}));
  EXPECT_TRUE(p->gameObject()->activeSelf());
}

TEST_F(WindowTransitionTest, LeftToRightStartsLeftOfItsPlace) {
  auto* p = Make("P");
  auto* w = Make("W");
  p->Show();
  w->ShowByTransform({}, TT::LeftToRight);
  RunFrames(1);
  EXPECT_FLOAT_EQ(PanelX(w), -540.f);
}

// A is already in front with nothing to slide over, so this acts as a plain Show followed by the
// end action.
TEST_F(WindowTransitionTest, ShowByTransformOfTheTopWindowEndsAtOnceWithoutOverlay) {
  auto* a = Make("A");
  a->Show();
  Take();
  a->ShowByTransform(End());
  EXPECT_EQ(Take(), Lines({"A.DoTop", "A.OnTop", "A.DoShow", "A.OnShow", "end"}));
  EXPECT_FALSE(Overlay());
}

// The window being hidden stays still while the one below slides in over it. The stack goes from
// L, H to H, L after one frame, and to L alone once the slide is over. L gets its show hooks
// although it was showing all along, and its top hook a second time when H is removed.
TEST_F(WindowTransitionTest, HideByTransformSlidesTheWindowBelowInAndThenHides) {
  auto* l = Make("L");
  auto* h = Make("H");
  l->Show();
  h->Show();
  Take();
  h->HideByTransform(End());
  EXPECT_EQ(Take(), Lines({"L.DoTop", "L.OnTop", "L.DoShow", "L.OnShow"}));
  EXPECT_EQ(WindowManager::inst().topWindow(), h);  // H stays in front for one frame
  EXPECT_TRUE(Overlay());
  RunFrames(1);
  EXPECT_EQ(WindowManager::inst().topWindow(), l);
  EXPECT_FLOAT_EQ(PanelX(l), -540.f);
  EXPECT_TRUE(h->gameObject()->activeSelf());
  EXPECT_TRUE(Take().empty());
  RunSeconds(0.4);
  // Hiding H re-runs L's top hook, then H's hide hooks, then the caller's end action.
  EXPECT_EQ(Take(), Lines({"L.DoTop", "L.OnTop", "H.DoHide", "H.OnHide", "end"}));
  EXPECT_FALSE(h->gameObject()->activeSelf());
  EXPECT_EQ(WindowManager::inst().WindowCount(), 1);
  EXPECT_FALSE(Overlay());
}

// No window is left to slide in, so this is a plain Hide and then the end action, with no top
// notification.
TEST_F(WindowTransitionTest, HideByTransformOfTheOnlyWindowHidesAtOnce) {
  auto* a = Make("A");
  a->Show();
  Take();
  a->HideByTransform(End());
  EXPECT_EQ(Take(), Lines({"A.DoHide", "A.OnHide", "end"}));
  EXPECT_FALSE(Overlay());
}

// B is covered by C, so it is hidden without a slide. C still gets its top hook, as with a plain
// Hide.
TEST_F(WindowTransitionTest, HideByTransformOfAWindowNotOnTopHidesAtOnce) {
  auto* a = Make("A");
  auto* b = Make("B");
  auto* c = Make("C");
  a->Show();
  b->Show();
  c->Show();
  Take();
  b->HideByTransform(End());
  EXPECT_EQ(Take(), Lines({"C.DoTop", "C.OnTop", "B.DoHide", "B.OnHide", "end"}));
  EXPECT_FALSE(Overlay());
  // Longer than a whole slide, so a late hook or a second "end" would show up in the journal.
  RunSeconds(0.5);
  EXPECT_TRUE(Take().empty());
}

// A type outside the known ones falls back to a plain Show even though P is covered: W is on top
// at once, without the one-frame wait, and the end action still runs.
TEST_F(WindowTransitionTest, AnUnknownTypeShowsAtOnce) {
  auto* p = Make("P");
  auto* w = Make("W");
  p->Show();
  Take();
  WindowTransformManager::inst().PlayTransform(w, End(), static_cast<TT>(7));
  EXPECT_EQ(Take(), Lines({"W.DoTop", "W.OnTop", "W.DoShow", "W.OnShow", "end"}));
  EXPECT_EQ(WindowManager::inst().topWindow(), w);
}

// The end action is dropped along with the call, so a caller must not rely on it to continue when
// the window may be null.
TEST_F(WindowTransitionTest, AMissingWindowDoesNothingAndEndsNothing) {
  WindowTransformManager::inst().PlayTransform(nullptr, End());
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(Overlay());
}

TEST_F(WindowTransitionTest, OverlappingSlidesKeepEveryEndActionAndTheOverlayUntilTheLast) {
  auto* a = Make("A");
  auto* b = Make("B");
  auto* c = Make("C");
  a->Show();
  b->ShowByTransform(End("endB"));
  RunFrames(3);
  c->ShowByTransform(End("endC"));  // same transition object, while B still slides
  // Three frames, 0.05 seconds, have already run, so this stops 0.31 seconds after B's call. C has
  // then had only 0.26 of its 0.3 seconds. If B's end switched the overlay off unconditionally,
  // the check below would fail.
  RunSeconds(0.31 - 3 / 60.0);
  // B's slide is over; C still plays, so the overlay stays.
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "endB"), journal_.end());
  EXPECT_TRUE(Overlay());
  RunSeconds(0.2);
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "endC"), journal_.end());
  EXPECT_FALSE(Overlay());
}

TEST_F(WindowTransitionTest, RestartingTheSameWindowsSlideStillRunsBothEndActions) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->Show();
  b->ShowByTransform(End("first"));
  // Five frames are about 0.08 seconds, so the first slide is still under way and "first" has not
  // been written when Take clears the journal below.
  RunFrames(5);
  a->Show();  // back key style: someone else on top, then B again
  Take();
  b->ShowByTransform(End("second"));
  RunSeconds(0.5);
  auto lines = Take();
  // Only the presence of both tags is required, not their order; hook lines may stand between
  // them.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "first"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "second"), lines.end());
  EXPECT_FALSE(Overlay());
}

}  // namespace
