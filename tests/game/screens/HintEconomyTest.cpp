// What a hint costs and what it caps, on the puzzle screen driven by real taps: a hint is charged
// once, a paid hint left on show by any way out stays free for its level (and the player is told),
// a video's reward that comes after its screen has gone is a coin with a toast, and the one-star
// cap lasts an attempt (through leaving) and goes with Restart.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/AdsSdk.h"
#include "game/outside/AdsManager.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/LevelAttempt.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/window/Window.h"
#include "game/ui/window/WindowManager.h"
#include "tests/game/screens/Zemlo_GameWindowFixture.h"
#include "tests/support/LevelRecords.h"

namespace {

constexpr const char* kKeptToast = "Your hint is kept for this level: the next one here is free.";
constexpr const char* kCoinToast = "The hint could not be shown, so the video gave you a coin.";

class HintEconomyTest : public test::GameWindowTest {
 protected:
  void PressBack() {
    if (Window* top = WindowManager::inst().topWindow()) top->DoPauseKey();
    RunFrames(1);
  }
  ZemloGame& Game() { return *win_->game; }
  void DragFirstStep() {
    const SolveData& step = Game().curCp->steps.at(0);
    auto path = ZemloDragCarPath(step.index, step.targetX, step.targetY);
    ASSERT_TRUE(path);
    Drag(*path, 2);
    ASSERT_EQ(Game().MoveCount(), 1);
  }
  void TapHint() {
    Tap(win_->btn_tip.get());
    // The search runs beside the frames; its answer is collected on one.
    for (int i = 0; i < 500 && Game().tipManager->isSolving(); ++i) RunFrames(1);
  }
};

TEST_F(HintEconomyTest, ATapWhileTheHintIsOnShowChargesNothing) {
  Open(6);
  SetCoins(3);
  TapHint();
  ASSERT_TRUE(Game().isTiping());
  const SolveData first = *Game().tipManager->StepOnShow();
  TapHint();
  TapHint();
  EXPECT_EQ(Coins(), 2);
  ASSERT_TRUE(Game().isTiping());
  EXPECT_EQ(*Game().tipManager->StepOnShow(), first) << "the second tap started the hint again";
}

TEST_F(HintEconomyTest, APaidHintLeftOnShowIsKeptForItsLevelOnEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void()> leave;
    bool reenter;  // the way out closes the screen: the level is opened again
  } cases[] = {
      {"back key", [this] { PressBack(); }, true},
      {"close button", [this] { Tap(win_->btn_close.get()); }, true},
      {"restart button", [this] { Tap(win_->btn_restart.get()); }, false},
  };
  int level = 6;
  for (const Case& c : cases) {
    Open(level);
    SetCoins(1);
    TapHint();
    ASSERT_TRUE(Game().isTiping()) << c.name;
    ASSERT_EQ(Coins(), 0) << c.name;
    c.leave();
    RunFrames(2);
    EXPECT_FALSE(Game().isTiping()) << c.name;
    EXPECT_EQ(OpenToasts(), std::vector<std::string>{kKeptToast}) << c.name;
    EXPECT_TRUE(Game().HintKept()) << c.name;
    if (c.reenter) Open(level);
    EXPECT_TRUE(Game().HintKept()) << c.name;
    // Leaving keeps the attempt's cap; Restart starts a new attempt without it.
    EXPECT_EQ(Game().HintAsked(), c.reenter) << c.name;
    TapHint();
    EXPECT_TRUE(Game().isTiping()) << c.name << ": the kept hint did not play";
    EXPECT_EQ(Coins(), 0) << c.name << ": the kept hint was charged";
    EXPECT_TRUE(Game().HintAsked()) << c.name;
    PressBack();
    RunSeconds(2.0);  // its toast goes
    ++level;  // each on a level of its own: the hint left on show here stays open
  }
}

TEST_F(HintEconomyTest, AHintEndedByPlayIsUsedUpAndLeavingWithoutOneSaysNothing) {
  Open(6);
  SetCoins(2);
  TapHint();
  ASSERT_TRUE(Game().isTiping());
  // A move off the hint's path: every car but the hinted one that can move, moved.
  const SolveData hinted = *Game().tipManager->StepOnShow();
  bool moved = false;
  const LevelBoard& board = *Game().Play().Board();
  for (int car = 0; car < board.carCount() && !moved; ++car)
    for (int d = -5; d <= 5 && !moved; ++d) {
      const Cell a = board.Anchor(car);
      const Cell to = board.run(car).horizontal ? Cell{a.x + d, a.y} : Cell{a.x, a.y + d};
      if (d == 0 || car == hinted.index || board.CheckSlide(test::StepOf(car, to.x, to.y)) != SlideResult::Ok) continue;
      Game().Play().Rest(car, to);
      moved = true;
    }
  ASSERT_TRUE(moved);
  EXPECT_FALSE(Game().isTiping());
  EXPECT_FALSE(Game().HintKept());
  PressBack();
  EXPECT_TRUE(OpenToasts().empty()) << "told of a hint kept when none was";
  Open(6);
  TapHint();
  EXPECT_TRUE(Game().isTiping());
  EXPECT_EQ(Coins(), 0) << "the next hint after one used up is a new sale";
}

TEST_F(HintEconomyTest, AVideoRewardAfterItsScreenHasGoneIsACoinAndThePlayerIsTold) {
  eng::SimulatedAdsSdk& sdk = eng::SimulatedAds();
  Open(6);
  SetCoins(0);
  RunSeconds(1.0);
  ASSERT_TRUE(AdsManager::inst().IsReadyVideo());
  TapHint();
  PressBack();
  RunSeconds(sdk.rewardedSeconds + 0.3);
  EXPECT_EQ(Coins(), 1);
  EXPECT_EQ(OpenToasts(), std::vector<std::string>{kCoinToast});
  EXPECT_FALSE(Game().HintKept()) << "the coin and a kept hint both";
}

TEST_F(HintEconomyTest, AVideoRewardForAnotherLevelIsACoin) {
  eng::SimulatedAdsSdk& sdk = eng::SimulatedAds();
  Open(6);
  SetCoins(0);
  RunSeconds(1.0);
  ASSERT_TRUE(AdsManager::inst().IsReadyVideo());
  TapHint();
  PressBack();
  Open(7);  // another level is in play when the reward comes
  RunSeconds(sdk.rewardedSeconds);
  EXPECT_FALSE(Game().isTiping()) << "the hint bought for one level played on another";
  EXPECT_EQ(Coins(), 1);
}

TEST_F(HintEconomyTest, AHintFoundDuringADragLeavesTheDragItsLock) {
  Open(6);
  SetCoins(1);
  DragFirstStep();  // off the start: the hint is searched
  Car* held = CarManager::inst().GetGameCarByIndex(0);
  ASSERT_TRUE(held);
  Game().SetDragLock(held);  // as the drag controller holds it while a finger is down
  TapHint();
  ASSERT_TRUE(Game().isTiping());
  EXPECT_EQ(Game().dragingCar.get(), held) << "the hint took the lock from the finger's drag";
}

TEST_F(HintEconomyTest, TheCapAndTheKeptHintAreStoredAtOnceAndClearedByTheWin) {
  Open(6);
  SetCoins(1);
  TapHint();
  const CarDataList& level = *Game().curCp;
  EXPECT_EQ(LevelAttempt::Load(level), (LevelAttempt::State{true, true})) << "not stored when taken";
  // The hints followed to the win: one star, the attempt over.
  while (const SolveData* step = Game().tipManager->StepOnShow()) Game().Play().Rest(step->index, {step->targetX, step->targetY});
  ASSERT_TRUE(Game().IsWon());
  EXPECT_EQ(ModelManager::inst().GetStars(6), 1);
  EXPECT_TRUE(Game().HintAsked()) << "the cap is still told of after the win";
  EXPECT_EQ(LevelAttempt::Load(level), LevelAttempt::State{});
}

}  // namespace
