// The window stack: hook and callback orders of Show and Hide, stack order and drawing order,
// exact-class queries and child binding.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/game/ui/RecordingWindow.h"
#include "game/ui/list/KelPanel.h"
#include "game/ui/window/WindowManager.h"

namespace {

// Drives WindowManager through Show, Hide and direct calls on windows that log their hooks, and
// compares the log with the exact lines expected. The windows write into the one journal_ vector,
// so the order of lines between two windows can be checked as well as the order within one. A
// typical test makes its windows, calls Take to drop the lines written so far, performs one action
// and compares what that action alone wrote. Stack index 0 is the bottom and the last index is the
// top.
class WindowStackTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = eng::GameObject::Create("windows", nullptr, true);
    // The manager is reached through a shared inst(), so every test points it at its own fresh
    // root before it makes a window.
    WindowManager::inst().parent = root_;
  }
  // The default class lets a plain Make("A") compile, as W cannot be deduced from the arguments.
  // "A.DoInit" is already in the journal when this returns, which is why tests call Take before
  // the action they measure.
  template <class W = test::RecordingWindow>
  W* Make(const std::string& name) {
    return test::MakeWindow<W>(name, root_, journal_);
  }
  // Copies the lines and empties the vector in place. The windows hold the address of journal_, so
  // they go on writing into the same vector, and the next Take returns only what came after this
  // one.
  std::vector<std::string> Take() {
    auto out = journal_;
    journal_.clear();
    return out;
  }
  WindowManager& wm() { return WindowManager::inst(); }
  eng::GameObject* root_ = nullptr;
  std::vector<std::string> journal_;
};

using Lines = std::vector<std::string>;

TEST_F(WindowStackTest, CreationRunsDoInitOnceAndFindsThePanel) {
  auto* a = Make("A");
  EXPECT_EQ(Take(), Lines({"A.DoInit"}));
  EXPECT_EQ(a->contentPanel.get(), a->gameObject()->GetComponent<KelPanel>());
  EXPECT_EQ(wm().WindowCount(), 0);
  a->Show();
  a->Hide();
  a->Show();
  // These are the lines of Show, Hide and Show together; the creation line was taken above, so a
  // DoInit here would mean a second initialisation.
  for (const auto& l : Take()) EXPECT_NE(l, "A.DoInit");
}

TEST_F(WindowStackTest, ShowRunsTopThenShowHooks) {
  auto* a = Make("A");
  Take();
  a->Show();
  EXPECT_EQ(Take(), Lines({"A.DoTop", "A.OnTop", "A.DoShow", "A.OnShow"}));
  EXPECT_TRUE(a->isShowing);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_TRUE(a->isTop());
}

TEST_F(WindowStackTest, ShowOverAnotherLeavesTheCoveredWindowAloneAndActive) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->Show();
  Take();
  b->Show();
  EXPECT_EQ(Take(), Lines({"B.DoTop", "B.OnTop", "B.DoShow", "B.OnShow"}));
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_TRUE(a->isShowing);
  EXPECT_EQ(wm().topWindow(), b);
}

// The window leaves the stack before its own hide hooks run. Code in B's DoHide therefore runs
// when A has already been told that it is on top.
TEST_F(WindowStackTest, HideNotifiesTheNewTopBeforeItsOwnHooks) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->Show();
  b->Show();
  Take();
  b->Hide();
  EXPECT_EQ(Take(), Lines({"A.DoTop", "A.OnTop", "B.DoHide", "B.OnHide"}));
  EXPECT_FALSE(b->isShowing);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(wm().topWindow(), a);
  EXPECT_EQ(wm().WindowCount(), 1);
}

// B was on top before and still is, yet its top hook runs again. A DoTop override must cope with
// being called without a change of top.
TEST_F(WindowStackTest, HidingAWindowBelowTheTopReNotifiesTheTop) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->Show();
  b->Show();
  Take();
  a->Hide();
  EXPECT_EQ(Take(), Lines({"B.DoTop", "B.OnTop", "A.DoHide", "A.OnHide"}));
  EXPECT_EQ(wm().WindowCount(), 1);
}

// Hide does not depend on the window being in the stack: C gets both hide lines, A is notified as
// after a real removal, and the count stays 1.
TEST_F(WindowStackTest, HidingANeverShownWindowStillRunsItsHideAndNotifiesTheTop) {
  auto* a = Make("A");
  auto* c = Make("C");
  a->Show();
  Take();
  c->Hide();
  EXPECT_EQ(Take(), Lines({"A.DoTop", "A.OnTop", "C.DoHide", "C.OnHide"}));
  EXPECT_EQ(wm().WindowCount(), 1);
}

TEST_F(WindowStackTest, HidingTheLastWindowNotifiesNobody) {
  auto* a = Make("A");
  a->Show();
  Take();
  a->Hide();
  EXPECT_EQ(Take(), Lines({"A.DoHide", "A.OnHide"}));
  EXPECT_EQ(wm().topWindow(), nullptr);
}

// Showing a window that is already in the stack adds no second entry: the count stays 2 while all
// four hook lines are written again.
TEST_F(WindowStackTest, ShowingTheTopAgainRepeatsItsHooksAndKeepsTheOrder) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->Show();
  b->Show();
  Take();
  b->Show();
  EXPECT_EQ(Take(), Lines({"B.DoTop", "B.OnTop", "B.DoShow", "B.OnShow"}));
  ASSERT_EQ(wm().WindowCount(), 2);
  EXPECT_EQ(wm().GetWindow(0), a);
  EXPECT_EQ(wm().GetWindow(1), b);
}

// The stack goes from A, B, C to B, C, A: the shown window moves to the end and the gap closes
// without reordering the rest.
TEST_F(WindowStackTest, ShowingALowerWindowLiftsItAndKeepsTheOthersInOrder) {
  auto* a = Make("A");
  auto* b = Make("B");
  auto* c = Make("C");
  // A sibling that is not in the stack makes the index check below strict. If a shown window were
  // merely moved behind its siblings, this object would end at 0 and B, C, A at 1, 2, 3 instead of
  // 0, 1, 2.
  auto* other = eng::GameObject::Create("not a window", root_->transform(), true);
  a->Show();
  b->Show();
  c->Show();
  a->Show();
  ASSERT_EQ(wm().WindowCount(), 3);
  EXPECT_EQ(wm().GetWindow(0), b);
  EXPECT_EQ(wm().GetWindow(1), c);
  EXPECT_EQ(wm().GetWindow(2), a);
  // Drawing order follows the stack: sibling position equals stack index.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(wm().GetWindow(i)->transform()->GetSiblingIndex(), i);
  EXPECT_EQ(other->transform()->parent(), root_->transform());
}

TEST_F(WindowStackTest, EmptyStackAndOutOfRangeLookups) {
  EXPECT_EQ(wm().topWindow(), nullptr);
  EXPECT_EQ(wm().WindowCount(), 0);
  auto* a = Make("A");
  a->Show();
  // With one window, index 0 is the only valid one; -1 and the count itself both give null instead
  // of reading outside the stack.
  EXPECT_EQ(wm().GetWindow(-1), nullptr);
  EXPECT_EQ(wm().GetWindow(1), nullptr);
  EXPECT_EQ(wm().GetWindow(0), a);
  wm().AddWindow(nullptr);
  wm().RemoveWindow(nullptr);
  wm().SetTopUnExcuteShowTop(nullptr);
  EXPECT_EQ(wm().WindowCount(), 1);
}

// The old parent is scaled by 3 so that local and world placement differ. Keeping the world
// placement would turn position (10, 20) into (30, 60) and scale 0.5 into 1.5 under the unscaled
// root. The layer, by contrast, is taken over from the new parent.
TEST_F(WindowStackTest, AddWindowAdoptsTheWindowKeepingItsLocalPlacement) {
  auto* elsewhere = eng::GameObject::Create("elsewhere", nullptr, true);
  elsewhere->transform()->SetLocalScale({3, 3, 1});
  elsewhere->SetLayer(eng::Layers::Default);
  root_->SetLayer(eng::Layers::UI);
  auto* a = test::MakeWindow<test::RecordingWindow>("A", elsewhere, journal_);
  a->transform()->SetLocalPosition({10, 20, 0});
  a->transform()->SetLocalScale({0.5f, 0.5f, 1});
  a->Show();
  EXPECT_EQ(a->transform()->parent(), root_->transform());
  EXPECT_EQ(a->transform()->localPosition(), glm::vec3(10, 20, 0));
  EXPECT_EQ(a->transform()->localScale(), glm::vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(a->gameObject()->layer(), eng::Layers::UI);
}

// The order changes from A, B to B, A, and the sibling index follows, so A is drawn at position 1,
// but no top line is written.
TEST_F(WindowStackTest, SetTopWithoutNotificationRunsNoHook) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->Show();
  b->Show();
  Take();
  wm().SetTopUnExcuteShowTop(a);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(wm().topWindow(), a);
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

// RemoveWindow notifies the top whether or not it removed something. It does not run hide hooks
// itself, so S writes no line.
TEST_F(WindowStackTest, RemoveWindowNotifiesTheTopEvenForAStranger) {
  auto* a = Make("A");
  auto* stranger = Make("S");
  a->Show();
  Take();
  wm().RemoveWindow(stranger);
  EXPECT_EQ(Take(), Lines({"A.DoTop", "A.OnTop"}));
}

// A was not shown, so it is not in the stack; the call runs the hook pair without checking that.
TEST_F(WindowStackTest, NotifyOnTopRunsTheTopHookOnly) {
  auto* a = Make("A");
  Take();
  a->NotifyOnTop();
  EXPECT_EQ(Take(), Lines({"A.DoTop", "A.OnTop"}));
}

// SubRecordingWindow derives from RecordingWindow, yet showing one does not answer a query for its
// base. The stack grows to Sub, Base, Top, in which Base is the only exact RecordingWindow.
TEST_F(WindowStackTest, WindowQueriesMatchTheExactClassOnly) {
  auto* sub = Make<test::SubRecordingWindow>("Sub");
  sub->Show();
  EXPECT_FALSE(wm().IsWindowShowing<test::RecordingWindow>());
  EXPECT_TRUE(wm().IsWindowShowing<test::SubRecordingWindow>());
  EXPECT_FALSE(wm().IsWindowTop<test::RecordingWindow>());
  EXPECT_TRUE(wm().IsWindowTop<test::SubRecordingWindow>());

  auto* base = Make("Base");
  base->Show();
  auto* top = Make<test::SubRecordingWindow>("Top");
  top->Show();
  EXPECT_TRUE(wm().IsWindowShowing<test::RecordingWindow>());  // below the top counts too
  base->isShowing = false;                                      // in the stack, but not showing
  EXPECT_FALSE(wm().IsWindowShowing<test::RecordingWindow>());
  // The top window is a Window by inheritance only, so asking for Window itself fails too.
  EXPECT_FALSE(wm().IsWindowTop<Window>());
}

// RecordingWindow does not override DoPauseKey, so this runs the behaviour a window gets when it
// defines none.
TEST_F(WindowStackTest, DefaultBackKeyHidesTheWindow) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->Show();
  b->Show();
  wm().topWindow()->DoPauseKey();
  EXPECT_EQ(wm().topWindow(), a);
  EXPECT_FALSE(b->isShowing);
}

// B is destroyed without a Hide. One frame runs before the checks, so the stack is only promised
// to be right by then, not straight after Destroy.
TEST_F(WindowStackTest, ADestroyedWindowLeavesTheStack) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->Show();
  b->Show();
  eng::Destroy(b->gameObject());
  RunFrames(1);
  EXPECT_EQ(wm().WindowCount(), 1);
  EXPECT_EQ(wm().topWindow(), a);
}

}  // namespace
