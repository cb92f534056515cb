// The countdown in fixed steps: when it ends, what it shows first, looping, and the game gate.
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects/CutDownBar.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/KelGame.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs a CutDownBar in the real engine, one 0.02 s step per frame, and checks the text it writes
// and the end it reports. SetUp wires the text and the end callback, a test sets any further
// fields and calls StartCutDown, and Steps then advances time. Text changes collect in shown_,
// while the callback stores the current steps_ in ends_, so timing is checked in step counts
// rather than seconds.
class CutDownTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go_ = eng::GameObject::Create("timer", nullptr, true);
    text_ = go_->AddComponent<eng::Text>();
    bar_ = go_->AddComponent<CutDownBar>();
    bar_->txt = text_;
    bar_->OnTimeEnd = [this](CutDown* c) {
      EXPECT_EQ(c, bar_);
      ends_.push_back(steps_);
    };
  }
  // Runs frames of exactly one fixed step each, recording every new text shown.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      // The end callback runs inside Frame, before the result is added, so ends_ holds the steps
      // finished before the current one: an end in the very first step would be stored as 0.
      steps_ += engine().Frame(0.02);
      // Only a change from the last entry is stored, so a second's worth of equal texts counts
      // once.
      if (shown_.empty() || shown_.back() != text_->text)
        if (!text_->text.empty()) shown_.push_back(text_->text);
    }
  }
  eng::GameObject* go_ = nullptr;
  eng::Text* text_ = nullptr;
  CutDownBar* bar_ = nullptr;
  int steps_ = 0;
  std::vector<int> ends_;
  std::vector<std::string> shown_;
};

TEST_F(CutDownTest, ShowsTheTimeRoundedUpBeforeEachStepAndEndsOnce) {
  bar_->StartCutDown(3, false);
  Steps(200);
  EXPECT_EQ(shown_, (std::vector<std::string>{"4", "3", "2", "1"}));
  ASSERT_EQ(ends_.size(), 1u);
  // 3 s of 0.02 s steps: the 150th step (151st when floats leave a crumb) reaches zero.
  EXPECT_GE(ends_[0], 150);
  EXPECT_LE(ends_[0], 151);
  EXPECT_TRUE(bar_->isStop);
}

TEST_F(CutDownTest, LoopingRaisesTheEndEveryPeriod) {
  bar_->StartCutDown(1, true);
  // At 50 steps a period the ends fall near steps 50, 100 and 150; 155 leaves room for float
  // crumbs and stays well short of a fourth.
  Steps(155);
  ASSERT_EQ(ends_.size(), 3u);
  EXPECT_NEAR(ends_[1] - ends_[0], 50, 1);
  EXPECT_NEAR(ends_[2] - ends_[1], 50, 1);
  EXPECT_FALSE(bar_->isStop);
}

TEST_F(CutDownTest, ANeverStartedTimerDoesNothing) {
  Steps(100);
  EXPECT_TRUE(ends_.empty());
  EXPECT_TRUE(text_->text.empty());
}

TEST_F(CutDownTest, StopHoldsTheTimeAndContinueGoesOn) {
  bar_->StartCutDown(1, false);
  Steps(10);
  bar_->Stop();
  const float held = bar_->curSecond;
  Steps(100);
  EXPECT_FLOAT_EQ(bar_->curSecond, held);
  EXPECT_TRUE(ends_.empty());
  bar_->Continue();
  // The first 10 steps used 0.2 s of the 1 s, so about 40 remain; 45 covers rounding.
  Steps(45);
  EXPECT_EQ(ends_.size(), 1u);
}

struct FormatCase {
  CutDownBar::CutDownType type;
  float seconds;
  const char* first;
};

class CutDownFormatTest : public CutDownTest, public ::testing::WithParamInterface<FormatCase> {};

// The text is the whole seconds plus one, formatted afterwards: 2.5 gives 3, and 59 becomes 60 and
// carries over to 01:00.
TEST_P(CutDownFormatTest, FirstStepShowsTheStartPlusOne) {
  bar_->cutDownType = GetParam().type;
  bar_->StartCutDown(GetParam().seconds, false);
  Steps(1);
  EXPECT_EQ(text_->text, GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Formats, CutDownFormatTest,
                         ::testing::Values(FormatCase{CutDownBar::CutDownType::Second, 3, "4"},
                                           FormatCase{CutDownBar::CutDownType::Second, 2.5f, "3"},
                                           FormatCase{CutDownBar::CutDownType::MMSS, 59, "01:00"},
                                           FormatCase{CutDownBar::CutDownType::HHMMSS, 3599, "01:00:00"},
                                           // far out of range: held at the largest time
                                           FormatCase{CutDownBar::CutDownType::Second, 1e30f, "100000001"},
                                           FormatCase{CutDownBar::CutDownType::Second, INFINITY, "100000001"}));

TEST_F(CutDownTest, NegativeOrNaNTimeEndsAtOnceWithoutShowingAnything) {
  for (float s : {-5.0f, -INFINITY, NAN}) {
    SCOPED_TRACE(s);
    // Looping is asked for on purpose: a refused time must stay stopped instead of starting new
    // periods.
    bar_->StartCutDown(s, true);
    EXPECT_EQ(bar_->curSecond, 0);
    Steps(3);
    EXPECT_TRUE(bar_->isStop);
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(ends_.empty());
  EXPECT_TRUE(log_->HasError("out of range"));
}

TEST_F(CutDownTest, TimerOfAGameCountsOnlyWhileItIsPlayed) {
  auto* game = eng::GameObject::Create("game")->AddComponent<KelGame>();
  bar_->game = game;
  bar_->StartCutDown(0.5f, false);
  // 100 steps are 2 s, four times the set time, so a timer that ignored the game would have ended
  // by now.
  Steps(100);
  EXPECT_TRUE(ends_.empty());
  game->StartGame();
  Steps(30);
  EXPECT_EQ(ends_.size(), 1u);
}

}  // namespace
