// The order in which components see their life, and what Destroy and SetActive do to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs small scenes frame by frame and compares the exact list of component callbacks, as
// "tag:callback" strings, with the expected order. A Tracer writes each callback through gTrace
// into the vector the running LifecycleTest owns, so a test clears that vector when it wants only
// what follows. A second fixture leaves tracing alone and checks how many fixed steps each Frame
// call reports.
std::vector<std::string>* gTrace = nullptr;

class Tracer : public eng::Component {
 public:
  std::string tag = "t";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  // The null check lets a Tracer run when no fixture has set gTrace; its lines are then dropped.
  void Note(const char* what) {
    if (gTrace) gTrace->push_back(tag + ":" + what);
  }
};

class LifecycleTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gTrace = &trace;
  }
  void TearDown() override {
    // The base teardown comes first, so a callback it sets off still finds gTrace pointing at a
    // live vector. The pointer is cleared before the fixture, and trace with it, is gone.
    EngineTest::TearDown();
    gTrace = nullptr;
  }
  std::vector<std::string> trace;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartFixedUpdateLate) {
  auto* go = eng::GameObject::Create("a");
  go->AddComponent<Tracer>();
  EXPECT_EQ(trace, (V{"t:Awake", "t:OnEnable"}));
  trace.clear();
  // 0.02 s is exactly one fixed step, hence a single FixedUpdate in the list.
  engine().Frame(0.02);
  EXPECT_EQ(trace, (V{"t:Start", "t:FixedUpdate", "t:Update", "t:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  auto* go = eng::GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Tracer>();
  engine().Frame(0.02);
  EXPECT_TRUE(trace.empty());
  go->SetActive(true);
  EXPECT_EQ(trace, (V{"t:Awake", "t:OnEnable"}));
  // The trace is not cleared here, so the last list shows that a second activation adds OnEnable
  // but no second Awake.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(trace, (V{"t:Awake", "t:OnEnable", "t:OnDisable", "t:OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndActiveInHierarchy) {
  auto* parent = eng::GameObject::Create("p");
  auto* child = eng::GameObject::Create("c", parent->transform());
  // The tag is set after AddComponent has already recorded Awake and OnEnable under "t"; the clear
  // below drops those two lines.
  child->AddComponent<Tracer>()->tag = "c";
  trace.clear();
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(trace, (V{"c:OnDisable"}));
  engine().Frame(0.02);
  EXPECT_EQ(trace, (V{"c:OnDisable"}));  // no Update while inactive
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNullAtOnce) {
  auto* go = eng::GameObject::Create("a");
  auto* t = go->AddComponent<Tracer>();
  eng::Ref<Tracer> ref(t);
  eng::Ref<eng::GameObject> goRef(go);
  // This frame gets Start out of the way, so the list after Destroy holds only the ending
  // callbacks.
  engine().Frame(0.02);
  trace.clear();
  eng::Destroy(go);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(trace.empty());  // nothing yet: the object goes at the end of the frame
  engine().Frame(0.02);
  EXPECT_EQ(trace, (V{"t:OnDisable", "t:OnDestroy"}));
  // Passing true makes Find look at inactive objects too, so a merely deactivated object would be
  // caught.
  EXPECT_EQ(eng::GameObject::Find("a", true), nullptr);
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateEvenWhenAddedDuringUpdate) {
  class Spawner : public eng::Component {
   public:
    bool done = false;
    void Update() override {
      // Without this guard every Update would add another Tracer.
      if (done) return;
      done = true;
      gameObject()->AddComponent<Tracer>();
    }
  };
  auto* go = eng::GameObject::Create("a");
  go->AddComponent<Spawner>();
  engine().Frame(1.0 / 60);
  // Two frames leave room for the new component's Start and Update to come in the frame after it
  // was added.
  engine().Frame(1.0 / 60);
  ASSERT_GE(trace.size(), 4u);
  EXPECT_EQ(trace[0], "t:Awake");
  EXPECT_EQ(trace[1], "t:OnEnable");
  auto start = std::find(trace.begin(), trace.end(), "t:Start");
  auto update = std::find(trace.begin(), trace.end(), "t:Update");
  ASSERT_NE(start, trace.end());
  ASSERT_NE(update, trace.end());
  EXPECT_LT(start, update);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
  auto* go = eng::GameObject::Create("a");
  go->AddComponent<Tracer>();
  trace.clear();
  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(false);
  EXPECT_EQ(trace, (V{"t:Pause", "t:Resume"}));
}

TEST_F(LifecycleTest, UnloadSceneKeepsObjectsMarkedToSurvive) {
  auto* keep = eng::GameObject::Create("keep");
  keep->DontDestroyOnLoad();
  eng::GameObject::Create("drop");
  engine().UnloadScene();
  // Unloading is checked only after a frame, since destroyed objects go at the end of one.
  engine().Frame(0.02);
  EXPECT_NE(eng::GameObject::Find("keep"), nullptr);
  EXPECT_EQ(eng::GameObject::Find("drop"), nullptr);
}

// Fixed steps: as many 0.02 s steps as the accumulated time allows, capped per frame.
struct StepCase {
  // Entry i of steps is the count expected from frame i, so steps needs at least as many entries
  // as frames.
  std::vector<double> frames;
  std::vector<int> steps;
};

class FixedStepTest : public test::EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, StepsFollowAccumulatedTime) {
  const auto& c = GetParam();
  // One engine takes all frames of a case, so time left over from one counts in the next.
  for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(engine().Frame(c.frames[i]), c.steps[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Clock, FixedStepTest,
                         ::testing::Values(StepCase{{0.02, 0.02}, {1, 1}},
                                           StepCase{{1.0 / 60, 1.0 / 60, 1.0 / 60}, {0, 1, 1}},
                                           StepCase{{0.05, 0.01}, {2, 1}},
                                           // a long stall counts as maximumDeltaTime and the cap drops the rest
                                           StepCase{{5.0, 0.02}, {8, 1}}));

TEST_F(LifecycleTest, TimeAdvancesAndFrameCountCounts) {
  engine().Frame(0.1);
  engine().Frame(0.1);
  EXPECT_EQ(eng::Time::frameCount(), 2);
  EXPECT_NEAR(eng::Time::time(), 0.2, 1e-5);
  EXPECT_NEAR(eng::Time::deltaTime(), 0.1, 1e-6);
}

}  // namespace
