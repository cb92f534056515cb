// Delayed calls and routines belong to their component and stop with it.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "tests/support/EngineFixture.h"

namespace {

// Checks when delayed calls and routines run and what stops them. Host offers routines that count
// frames, wait on time or a condition, or await one another, and they leave their progress in
// ticks and seen. The tests start them through the component, advance frames, then cancel, destroy
// or deactivate and look at the counters and the handle.
class Host : public eng::Component {
 public:
  int ticks = 0;
  std::vector<std::string> seen;
  eng::Routine Counter() {
    // The loop never ends by itself; it stops only when the routine is stopped from outside.
    for (;;) {
      ++ticks;
      co_await eng::NextFrame{};
    }
  }
  eng::Routine Waits() {
    seen.push_back("begin");
    co_await eng::WaitForSeconds{0.5f};
    seen.push_back("after 0.5");
    co_await eng::WaitUntil{[this] { return ticks >= 100; }};
    seen.push_back("until");
  }
  eng::Routine Inner() {
    seen.push_back("inner");
    co_await eng::NextFrame{};
    seen.push_back("inner done");
  }
  eng::Routine Outer() {
    co_await Inner();
    seen.push_back("outer done");
  }
};

class RoutineTest : public test::EngineTest {};

TEST_F(RoutineTest, DelayedCallRunsOnceAfterItsTime) {
  auto* h = eng::GameObject::Create("h")->AddComponent<Host>();
  int calls = 0;
  h->Invoke(0.1f, [&] { ++calls; });
  RunFrames(5);  // 0.083 s
  EXPECT_EQ(calls, 0);
  // Seven frames make about 0.117 s, past the 0.1 s delay.
  RunFrames(2);
  EXPECT_EQ(calls, 1);
  RunFrames(10);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, DestroyingTheHostCancelsItsCallsAndRoutines) {
  auto* go = eng::GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  int calls = 0;
  h->Invoke(0.1f, [&] { ++calls; });
  auto handle = h->StartCoroutine(h->Counter());
  RunFrames(2);
  EXPECT_TRUE(handle.running());
  eng::Destroy(go);
  // With the two earlier frames this is 0.2 s, so a call that was not cancelled would have run.
  RunFrames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(handle.running());
}

TEST_F(RoutineTest, CancelInvokeAndStopCoroutine) {
  auto* h = eng::GameObject::Create("h")->AddComponent<Host>();
  int calls = 0;
  auto id = h->Invoke(0.05f, [&] { ++calls; });
  h->CancelInvoke(id);
  auto r = h->StartCoroutine(h->Counter());
  RunFrames(3);
  const int before = h->ticks;
  h->StopCoroutine(r);
  // Six frames in all pass the 0.05 s delay, so calls staying at 0 shows the cancel worked.
  RunFrames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(h->ticks, before);
}

TEST_F(RoutineTest, WaitForSecondsAndWaitUntil) {
  auto* h = eng::GameObject::Create("h")->AddComponent<Host>();
  h->StartCoroutine(h->Waits());
  // StartCoroutine runs the body up to its first wait at once, before any frame.
  EXPECT_EQ(h->seen, (std::vector<std::string>{"begin"}));
  RunSeconds(0.4);
  EXPECT_EQ(h->seen.size(), 1u);
  // The total is now 0.6 s, past the 0.5 s wait; the routine then stops at WaitUntil because ticks
  // is still 0.
  RunSeconds(0.2);
  EXPECT_EQ(h->seen.size(), 2u);
  // No Counter runs here, so the test sets ticks itself to meet the condition.
  h->ticks = 100;
  RunFrames(1);
  EXPECT_EQ(h->seen.back(), "until");
}

TEST_F(RoutineTest, NestedRoutineFinishesBeforeTheOuterGoesOn) {
  auto* h = eng::GameObject::Create("h")->AddComponent<Host>();
  h->StartCoroutine(h->Outer());
  RunFrames(3);
  EXPECT_EQ(h->seen, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  auto* go = eng::GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  auto r = h->StartCoroutine(h->Counter());
  RunFrames(2);
  go->SetActive(false);
  RunFrames(2);
  EXPECT_FALSE(r.running());
}

}  // namespace
