#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Graphic.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::TweenPosition;

class TweenTest : public test::EngineTest {
 protected:
  // A 1 s move from (0,0,0) to (60,0,0), stopped, so that x reads as frames of progress.
  TweenPosition* MakeMove(float duration = 1, float delay = 0) {
    go_ = eng::GameObject::Create("mover");
    auto* t = go_->AddComponent<TweenPosition>();
    t->SetEnabled(false);
    t->from = {0, 0, 0};
    t->to = {60, 0, 0};
    t->duration = duration;
    t->delay = delay;
    t->AddOnFinished([this] { ++finished_; });
    return t;
  }
  float x() const { return go_->transform()->localPosition().x; }

  eng::GameObject* go_ = nullptr;
  int finished_ = 0;
};

TEST_F(TweenTest, RunsForItsDurationAndFinishesOnce) {
  TweenPosition* t = MakeMove();
  t->Restart(true);
  EXPECT_FLOAT_EQ(x(), 0);  // sampled at its start at once
  RunFrames(30);
  EXPECT_NEAR(x(), 30, 1e-3);
  EXPECT_TRUE(t->isPlaying());
  RunFrames(29);
  EXPECT_NEAR(x(), 59, 1e-3);
  EXPECT_EQ(finished_, 0);
  RunFrames(1);
  EXPECT_FLOAT_EQ(x(), 60);
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(t->enabled());
  RunFrames(10);
  EXPECT_EQ(finished_, 1);
}

TEST_F(TweenTest, CountsFromTheFrameThePlayWasRequestedIn) {
  TweenPosition* t = MakeMove();
  RunFrames(3);
  // A request from inside a frame (a click handled before Update) is sampled at the start in that
  // frame's Update and does not count the time before it.
  engine().SetInputHook([&] {
    if (eng::Time::frameCount() == 4) t->Restart(true);
  });
  RunFrames(1);
  EXPECT_FLOAT_EQ(x(), 0);
  RunFrames(59);
  EXPECT_NEAR(x(), 59, 1e-3);
  EXPECT_EQ(finished_, 0);
  RunFrames(1);
  EXPECT_EQ(finished_, 1);
  engine().SetInputHook(nullptr);
}

TEST_F(TweenTest, ReverseGoesBackFromTheCurrentPoint) {
  TweenPosition* t = MakeMove();
  t->Restart(true);
  RunFrames(20);
  ASSERT_NEAR(x(), 20, 1e-3);
  t->PlayReverse();
  EXPECT_EQ(t->direction(), -1);
  RunFrames(10);
  EXPECT_NEAR(x(), 10, 1e-3);
  EXPECT_EQ(finished_, 0);
  RunFrames(10);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(finished_, 1);

  // Reset follows the direction: the start of a reverse play is the end value.
  t->ResetToBeginning();
  EXPECT_FLOAT_EQ(t->tweenFactor(), 1);
  EXPECT_FLOAT_EQ(x(), 60);
}

TEST_F(TweenTest, ForwardWithoutResetContinuesAndEndsAtOnceWhenAtTheEnd) {
  TweenPosition* t = MakeMove();
  t->Restart(true);
  RunFrames(60);
  ASSERT_EQ(finished_, 1);
  t->PlayForward();  // already at 1: ends on its next tick
  RunFrames(1);
  EXPECT_EQ(finished_, 2);
  EXPECT_FLOAT_EQ(x(), 60);
  // The usual replay: reset, then play.
  t->Restart(true);
  EXPECT_FLOAT_EQ(x(), 0);
  RunFrames(60);
  EXPECT_EQ(finished_, 3);
}

TEST_F(TweenTest, DelayWaitsBeforeEachPlayFromTheStart) {
  TweenPosition* t = MakeMove(1, 0.5f);
  t->Restart(true);
  RunFrames(30);
  EXPECT_FLOAT_EQ(x(), 0);
  RunFrames(30);
  EXPECT_NEAR(x(), 30, 1e-3);
  RunFrames(30);
  EXPECT_EQ(finished_, 1);
  // A reverse play that follows without a reset does not wait again.
  t->PlayReverse();
  RunFrames(30);
  EXPECT_NEAR(x(), 30, 1e-3);
  // After a reset it does.
  t->Restart(true);
  RunFrames(30);
  EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(TweenTest, FinishedCallbacksAddReplaceClearAndReplay) {
  TweenPosition* t = MakeMove(0.5f);
  std::vector<std::string> calls;
  t->AddOnFinished([&] {
    calls.push_back("second");
    EXPECT_EQ(eng::Tweener::current(), t);
    // Added while running: takes effect at the next finish.
    t->AddOnFinished([&] { calls.push_back("late"); });
  });
  t->Restart(true);
  RunFrames(30);
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_EQ(eng::Tweener::current(), nullptr);

  calls.clear();
  t->SetOnFinished([&] {
    calls.push_back("only");
    if (calls.size() < 3) t->Restart(true);  // a callback may replay its own tween
  });
  EXPECT_EQ(t->onFinishedCount(), 1u);
  t->Restart(true);
  RunFrames(100);
  EXPECT_EQ(calls, (std::vector<std::string>{"only", "only", "only"}));
  EXPECT_EQ(finished_, 1);

  t->ClearOnFinished();
  t->Restart(true);
  RunFrames(30);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_FALSE(t->enabled());
}

TEST_F(TweenTest, TheEnabledFlagIsThePlayingFlag) {
  // Enabled as it comes (as from a prefab): plays by itself from the start.
  auto* go = eng::GameObject::Create("auto");
  auto* t = go->AddComponent<eng::TweenScale>();
  t->from = {0, 0, 0};
  t->to = {2, 2, 2};
  t->duration = 1;
  RunFrames(30);
  EXPECT_NEAR(go->transform()->localScale().x, 1, 1e-3);
  // Disabled it pauses; enabled again it goes on from where it was.
  t->SetEnabled(false);
  RunFrames(30);
  EXPECT_NEAR(go->transform()->localScale().x, 1, 1e-3);
  t->SetEnabled(true);
  RunFrames(15);
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-3);
  // An inactive object does not tick either.
  go->SetActive(false);
  RunFrames(30);
  go->SetActive(true);
  RunFrames(15);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
}

TEST_F(TweenTest, LoopAndPingPongNeverFinish) {
  TweenPosition* t = MakeMove();
  t->style = eng::TweenStyle::Loop;
  t->Restart(true);
  RunFrames(90);
  EXPECT_NEAR(x(), 30, 1e-2);
  t->style = eng::TweenStyle::PingPong;
  RunFrames(60);  // 0.5 -> 1 -> back to 0.5
  EXPECT_NEAR(x(), 30, 1e-2);
  EXPECT_EQ(t->direction(), -1);
  EXPECT_EQ(finished_, 0);
  EXPECT_TRUE(t->enabled());
}

TEST_F(TweenTest, RealTimeByDefaultGameTimeOnRequest) {
  TweenPosition* t = MakeMove();
  eng::Time::SetTimeScale(0);
  t->Restart(true);
  RunFrames(30);
  EXPECT_NEAR(x(), 30, 1e-3);
  t->ignoreTimeScale = false;
  RunFrames(30);
  EXPECT_NEAR(x(), 30, 1e-3);
  eng::Time::SetTimeScale(1);
  RunFrames(30);
  EXPECT_EQ(finished_, 1);
}

TEST_F(TweenTest, BeginStartsFromTheCurrentValueAndKeepsCallbacks) {
  auto* go = eng::GameObject::Create("panel");
  go->transform()->SetLocalPosition({540, 0, 0});
  int ends = 0;
  TweenPosition* t = TweenPosition::Begin(go, 0.3f, {0, 0, 0});
  t->AddOnFinished([&] { ++ends; });
  EXPECT_EQ(t->from, glm::vec3(540, 0, 0));
  RunFrames(18);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
  // Again on the same object: the same component, its callbacks still there.
  EXPECT_EQ(TweenPosition::Begin(go, 0.3f, {100, 0, 0}), t);
  EXPECT_EQ(go->GetComponents<TweenPosition>().size(), 1u);
  RunFrames(18);
  EXPECT_EQ(ends, 2);
  // No duration: lands at once.
  TweenPosition::Begin(go, 0, {7, 0, 0});
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 7);
  EXPECT_FALSE(t->enabled());
}

TEST_F(TweenTest, InstantiateCarriesTheSerializedSettings) {
  auto tmpl = eng::GameObject::CreateDetached("pop");
  auto* t = tmpl->AddComponent<eng::TweenScale>();
  t->from = {0, 0, 0};
  t->to = {1, 1, 1};
  t->duration = 0.5f;
  t->delay = 0.25f;
  t->method = eng::TweenEase::EaseInOut;
  t->AddOnFinished([] {});
  eng::GameObject* copy = eng::Instantiate(tmpl.get());
  auto* c = copy->GetComponent<eng::TweenScale>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->to, glm::vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(c->duration, 0.5f);
  EXPECT_FLOAT_EQ(c->delay, 0.25f);
  EXPECT_EQ(c->method, eng::TweenEase::EaseInOut);
  EXPECT_EQ(c->onFinishedCount(), 0u);  // callbacks are runtime state
}

struct EaseCase {
  eng::TweenEase method;
  float quarter, half;
};

class TweenEaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseTable, RunsFromZeroToOneThroughKnownPoints) {
  const auto& c = GetParam();
  EXPECT_NEAR(eng::Tweener::Ease(c.method, 0), 0, 1e-6);
  EXPECT_NEAR(eng::Tweener::Ease(c.method, 1), 1, 1e-6);
  EXPECT_NEAR(eng::Tweener::Ease(c.method, 0.25f), c.quarter, 1e-4);
  EXPECT_NEAR(eng::Tweener::Ease(c.method, 0.5f), c.half, 1e-4);
  float prev = 0;
  for (int i = 1; i <= 100; ++i) {
    const float v = eng::Tweener::Ease(c.method, i / 100.f);
    EXPECT_GE(v, prev - 1e-6f) << "not monotonic at " << i;
    prev = v;
  }
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenEaseTable,
                         ::testing::Values(EaseCase{eng::TweenEase::Linear, 0.25f, 0.5f},
                                           EaseCase{eng::TweenEase::EaseIn, 0.07612f, 0.29289f},
                                           EaseCase{eng::TweenEase::EaseOut, 0.38268f, 0.70711f},
                                           EaseCase{eng::TweenEase::EaseInOut, 0.09085f, 0.5f}));

// Stand-ins for what colour and alpha tweens drive.
class Swatch : public eng::Graphic {
 public:
  void Draw(eng::UIDrawContext&) override {}
};

class Fader : public eng::Component, public eng::AlphaTweenTarget, public eng::ColorTweenTarget {
 public:
  float alpha = 1;
  eng::Color colour = eng::Color::White();
  float tweenAlpha() const override { return alpha; }
  void SetTweenAlpha(float a) override { alpha = a; }
  eng::Color tweenColor() const override { return colour; }
  void SetTweenColor(const eng::Color& c) override { colour = c; }
};

TEST_F(TweenTest, ColourAndAlphaDriveGraphicsAndTargets) {
  auto* go = eng::GameObject::Create("light", nullptr, true);
  auto* g = go->AddComponent<Swatch>();
  g->color = {0.5f, 0.5f, 0.5f, 1};
  auto* tc = eng::TweenColor::Begin(go, 1, {1, 1, 1, 0});
  EXPECT_EQ(tc->from, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
  RunFrames(30);
  EXPECT_NEAR(g->color.r, 0.75f, 1e-3);
  EXPECT_NEAR(g->color.a, 0.5f, 1e-3);

  // An alpha tween changes only alpha, and not clamped: a colour may run above 1.
  auto* ta = go->AddComponent<eng::TweenAlpha>();
  ta->SetEnabled(false);
  tc->SetEnabled(false);
  ta->from = 6;
  ta->to = 0;
  ta->Restart(true);
  EXPECT_FLOAT_EQ(g->color.a, 6);
  RunFrames(30);
  EXPECT_NEAR(g->color.a, 3, 1e-3);
  EXPECT_NEAR(g->color.r, 0.75f, 1e-3);

  // A group alpha wins over the colour's alpha.
  auto* other = eng::GameObject::Create("group");
  auto* f = other->AddComponent<Fader>();
  auto* tf = eng::TweenAlpha::Begin(other, 1, 0);
  RunFrames(60);
  EXPECT_FLOAT_EQ(f->alpha, 0);
  EXPECT_FLOAT_EQ(f->colour.a, 1);
  EXPECT_FALSE(tf->enabled());
}

}  // namespace
