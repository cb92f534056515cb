// Random replays of a tween, timed destruction, followers and the three-look toggle.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/effects/AutoDestroyManager.h"
#include "game/effects/CgRandomTween.h"
#include "game/effects/DemoScript.h"
#include "game/effects/LockObj.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenScale.h"
#include "game/shell/KelGame.h"
#include "tests/support/EngineFixture.h"

namespace {

// Exercises four independent helpers that share only this distance check and the engine fixture.
// The random tween and the timed destruction are counted in fixed steps of 0.02 s, the follower is
// checked after whole frames, and the toggles are plain calls with no frame run. Where a component
// acts as soon as it is created, its object is built inactive, filled in and only then activated.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::length(a - b) <= eps; }

// ---- CgRandomTween ----

struct DrawCase {
  int percent;
  int minPlays, maxPlays;  // of 100 draws
};

class CgRandomTweenTest : public test::EngineTest, public ::testing::WithParamInterface<DrawCase> {
 protected:
  // A random tween drawing once a second over a long tween; counts the draws that played it.
  int CountPlays(int percent, int draws, bool begin = false) {
    auto* go = eng::GameObject::Create("pulse");
    // Kept inactive until every field is set, because activation is what triggers the optional
    // first play.
    go->SetActive(false);
    tween_ = go->AddComponent<eng::TweenScale>();
    tween_->duration = 100;
    // Switched off so that a playing tween can only be the result of the random component.
    tween_->SetEnabled(false);
    rt_ = go->AddComponent<CgRandomTween>();
    rt_->tweener = tween_;
    rt_->tweenPercent = percent;
    rt_->isBegineTween = begin;
    go->SetActive(true);
    int plays = 0;
    // A draw comes about every 50 frames; the limit of 60 per draw ends the loop even if draws
    // stop coming.
    for (int d = 0, guard = 0; d < draws && guard < draws * 60; ++guard) {
      engine().Frame(0.02);
      // The timer returns to exactly 0 in the step that draws, so any other value means the
      // component is still waiting.
      if (rt_->curTime != 0.f) continue;  // a draw happened in this step
      ++d;
      if (tween_->isPlaying()) ++plays;
      // The tween lasts 100 s and would still be playing at the next draw, which would then be
      // counted as a play whatever its outcome.
      tween_->SetEnabled(false);
    }
    return plays;
  }
  eng::TweenScale* tween_ = nullptr;
  CgRandomTween* rt_ = nullptr;
};

TEST_P(CgRandomTweenTest, PlaysOnTheShareOfDrawsItsPercentAllows) {
  // Fixed seeds make each run repeat the same draws, so a passing range cannot fail by chance
  // later.
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    eng::Random::Seed(seed);
    const int plays = CountPlays(GetParam().percent, 100);
    EXPECT_GE(plays, GetParam().minPlays) << "seed " << seed;
    EXPECT_LE(plays, GetParam().maxPlays) << "seed " << seed;
  }
}

// For 50 percent the mean is 51 plays with a standard deviation of about 5, so 30 to 72 lies
// roughly four deviations to either side. For 0 percent the mean is 1, and 8 leaves ample room.
INSTANTIATE_TEST_SUITE_P(Percents, CgRandomTweenTest,
                         ::testing::Values(DrawCase{99, 100, 100},  // r <= 99 always holds
                                           DrawCase{-1, 0, 0},      // never
                                           DrawCase{50, 30, 72},    // 51 in 100 on average
                                           DrawCase{0, 0, 8}));     // only r == 0

// Gives the plain TEST_F a suite of its own; GetParam must not be called there, since a value
// exists only inside TEST_P.
class CgRandomTweenTimingTest : public CgRandomTweenTest {};

TEST_F(CgRandomTweenTimingTest, DrawsOnceEveryCooldownAndPlaysAtCreationWhenAsked) {
  eng::Random::Seed(4);
  auto* go = eng::GameObject::Create("pulse");
  go->SetActive(false);
  auto* tw = go->AddComponent<eng::TweenScale>();
  tw->duration = 100;
  tw->SetEnabled(false);
  auto* rt = go->AddComponent<CgRandomTween>();
  rt->tweener = tw;
  // At 99 every draw plays, which leaves the time of the draw as the only thing under test.
  rt->tweenPercent = 99;
  rt->tweenCd = 2;
  rt->isBegineTween = true;
  go->SetActive(true);
  EXPECT_TRUE(tw->isPlaying()) << "played once when created";
  tw->SetEnabled(false);
  // 99 steps make 1.98 s, one step short of the 2 s cooldown.
  for (int s = 0; s < 99; ++s) engine().Frame(0.02);
  EXPECT_FALSE(tw->isPlaying()) << "not before 2 s";
  EXPECT_GT(rt->curTime, 1.9f);
  // The 100th step reaches 2 s, or the 101st after rounding. The loop stops at the play itself, so
  // curTime can still be checked as 0.
  for (int s = 0; s < 2 && !tw->isPlaying(); ++s) engine().Frame(0.02);
  EXPECT_TRUE(tw->isPlaying());
  EXPECT_EQ(rt->curTime, 0.f);
}

// ---- AutoDestroyManager ----

class AutoDestroyTest : public test::EngineTest {
 protected:
  int Step() { return engine().Frame(0.02); }
};

TEST_F(AutoDestroyTest, DestroysEachObjectInTheStepItsTimeRunsOut) {
  // Held through Ref because the objects die during the test; afterwards either an empty Ref or
  // the destroyed flag counts as gone.
  eng::Ref<eng::GameObject> a = eng::GameObject::Create("a");
  eng::Ref<eng::GameObject> b = eng::GameObject::Create("b");
  eng::Ref<eng::GameObject> c = eng::GameObject::Create("c");
  AutoDestroyManager::inst()->Add(0.1f, a.get());
  AutoDestroyManager::inst()->Add(0.1f, b.get());
  AutoDestroyManager::inst()->Add(5.f, c.get());
  int steps = 0;
  while (a.get() != nullptr && !a->destroyed() && steps < 20) steps += Step();
  EXPECT_GE(steps, 5);  // 0.1 s of 0.02 s steps; a float crumb may take one more
  EXPECT_LE(steps, 6);
  EXPECT_TRUE(b.get() == nullptr || b->destroyed()) << "both short ones go in the same step";
  ASSERT_NE(c.get(), nullptr);
  EXPECT_FALSE(c->destroyed());
  auto* m = AutoDestroyManager::inst();
  // The two lists run in parallel, so removing the short entries must leave c and its own
  // remaining time together at index 0.
  ASSERT_EQ(m->go_dic.size(), 1u);
  EXPECT_EQ(m->go_dic[0].get(), c.get());
  // After 5 steps, for example, 5 - 0.1 = 4.9 s must remain.
  EXPECT_NEAR(m->sec_dic[0], 5.f - 0.02f * static_cast<float>(steps), 1e-3f);
  // 250 steps are the full 5 s, and the steps already run come on top as a margin for rounding.
  for (int i = 0; i < 250; ++i) Step();
  EXPECT_TRUE(c.get() == nullptr || c->destroyed());
  EXPECT_TRUE(m->go_dic.empty());
  EXPECT_TRUE(m->sec_dic.empty());
}

TEST_F(AutoDestroyTest, AddingAgainReplacesTheTimeAndAComponentStandsForItsObject) {
  auto* go = eng::GameObject::Create("a");
  eng::Ref<eng::GameObject> ref = go;
  auto* tw = go->AddComponent<eng::TweenScale>();
  AutoDestroyManager::inst()->Add(0.1f, go);
  // The tween sits on the same object, so this call must overwrite the 0.1 s entry; the null in
  // the next call must add none. That leaves one entry.
  AutoDestroyManager::inst()->Add(1.f, tw);
  AutoDestroyManager::inst()->Add(1.f, static_cast<eng::GameObject*>(nullptr));
  EXPECT_EQ(AutoDestroyManager::inst()->go_dic.size(), 1u);
  // 40 steps are 0.8 s, long past the first time but short of the second. The 11 below bring the
  // total to 51, one more than 1 s needs.
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_FALSE(ref->destroyed()) << "the later, longer time counts";
  for (int i = 0; i < 11; ++i) Step();
  EXPECT_TRUE(ref.get() == nullptr || ref->destroyed());
}

TEST_F(AutoDestroyTest, AStoppedGamePausesTheCount) {
  auto* game = eng::GameObject::Create("game")->AddComponent<KelGame>();
  AutoDestroyManager::inst()->gameEngine = game;
  eng::Ref<eng::GameObject> a = eng::GameObject::Create("a");
  AutoDestroyManager::inst()->Add(0.1f, a.get());
  game->status = KelGame::GameStatus::Stop;
  // 0.4 s pass here, four times the set time, yet none of it may count: the object still needs its
  // full 5 or 6 steps after the pause.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_FALSE(a->destroyed());
  game->status = KelGame::GameStatus::Over;  // only Stop pauses
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_TRUE(a.get() == nullptr || a->destroyed());
}

// ---- LockObj ----

class LockObjTest : public test::EngineTest {
 protected:
  // The parents differ in position and the follower's is also scaled by 2, so copying local values
  // and copying world values give clearly different results.
  void SetUp() override {
    EngineTest::SetUp();
    auto* left = eng::GameObject::Create("left");
    left->transform()->SetLocalPosition({100, 0, 0});
    auto* right = eng::GameObject::Create("right");
    right->transform()->SetLocalPosition({-50, 20, 0});
    right->transform()->SetLocalScale({2, 2, 2});
    target = eng::GameObject::Create("target", left->transform())->transform();
    target->SetLocalPosition({10, 20, 0});
    follower = eng::GameObject::Create("follower", right->transform())->AddComponent<LockObj>();
    follower->target = target;
    follower->distance = {1, 2, 0};
  }
  eng::Transform* target = nullptr;
  LockObj* follower = nullptr;
};

TEST_F(LockObjTest, KeepsTheOffsetInLocalOrWorldTerms) {
  RunFrames(1);
  // Local mode adds the offset to the target's local position, (10, 20) + (1, 2), and ignores both
  // parents.
  EXPECT_TRUE(Near(follower->transform()->localPosition(), {11, 22, 0}));
  target->SetLocalPosition({30, 40, 0});
  RunFrames(1);
  EXPECT_TRUE(Near(follower->transform()->localPosition(), {31, 42, 0}));

  follower->isLocalPosition = false;
  RunFrames(1);
  EXPECT_TRUE(Near(follower->transform()->position(), {131, 42, 0}));
  // The target is at (130, 40) in the world, so the follower goes to (131, 42). Under its own
  // parent that is ((131 + 50) / 2, (42 - 20) / 2) = (90.5, 11).
  EXPECT_TRUE(Near(follower->transform()->localPosition(), {90.5f, 11, 0}));
}

TEST_F(LockObjTest, LooksAtTheTargetWhenAsked) {
  follower->isLocalPosition = false;
  // Places the follower 10 below the target, so its forward axis must point straight up.
  follower->distance = {0, -10, 0};
  follower->isLookAt = true;
  RunFrames(1);
  const glm::vec3 forward = follower->transform()->TransformDirection({0, 0, 1});
  EXPECT_TRUE(Near(forward, {0, 1, 0}));
  follower->target = eng::Ref<eng::Transform>();
  RunFrames(1);  // no target: nothing to follow, and no crash
}

// ---- DemoScript ----

class DemoScriptTest : public test::EngineTest {};

TEST_F(DemoScriptTest, EachToggleShowsItsLookAndFlipsTheOthers) {
  auto* demo = eng::GameObject::Create("demo")->AddComponent<DemoScript>();
  auto* o = eng::GameObject::Create("original");
  auto* g = eng::GameObject::Create("glow");
  auto* l = eng::GameObject::Create("outline");
  demo->objOriginal = o;
  demo->objGlow = g;
  demo->objOutline = l;
  demo->ToggleGlow(true);
  EXPECT_EQ(std::vector<bool>({o->activeSelf(), g->activeSelf(), l->activeSelf()}),
            std::vector<bool>({false, true, false}));
  // The toggle's own look takes the value and the other two take its opposite, so switching one
  // off shows both others at once.
  demo->ToggleOutline(false);
  EXPECT_EQ(std::vector<bool>({o->activeSelf(), g->activeSelf(), l->activeSelf()}),
            std::vector<bool>({true, true, false}));
  demo->ToggleOriginal(true);
  EXPECT_EQ(std::vector<bool>({o->activeSelf(), g->activeSelf(), l->activeSelf()}),
            std::vector<bool>({true, false, false}));
  demo->objGlow = eng::Ref<eng::GameObject>();
  demo->ToggleOutline(true);  // a missing look is skipped
  EXPECT_EQ(std::vector<bool>({o->activeSelf(), l->activeSelf()}), std::vector<bool>({false, true}));
}

}  // namespace
