// Moves, par, best, stars and undo on the puzzle screen, played the way a player plays: real drags
// of the cars and taps on the screen's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/message/MessageBox.h"
#include "tests/game/screens/Zemlo_GameWindowFixture.h"

namespace {

using Status = KelGame::GameStatus;
constexpr int kLevel = 6;  // three moves at par

class GameWindowScoreTest : public test::GameWindowTest {
 protected:
  ZemloGame* Game() const { return win_->game.get(); }
  // The cell every car of the level stands on now, read from where it is drawn.
  std::vector<std::pair<int, int>> Cells() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < CarManager::inst().UseCarCount(); ++i) {
      const Car* car = CarManager::inst().GetGameCarByIndex(i);
      const glm::vec3 c = Game()->gridManager->AmendDataPos(car->transform()->localPosition());
      out.emplace_back(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)));
    }
    return out;
  }
  void DragCar(int index, int x, int y) {
    auto path = ZemloDragCarPath(index, x, y);
    ASSERT_TRUE(path);
    Drag(*path, 2);
  }
  void DragStep(int k) {
    const SolveData& s = Game()->curCp->steps.at(static_cast<std::size_t>(k));
    DragCar(s.index, s.targetX, s.targetY);
  }
  void TapUndo() {
    Tap(win_->btn_undo.get());
    RunSeconds(0.3);  // the car slides back
  }
  bool UndoOn() const { return win_->btn_undo->interactable; }
  // The dialog as it reads from the top: the lines of what the win earned on show, then the body.
  std::string Box() const {
    auto boxes = OpenBoxes();
    if (boxes.size() != 1 || !boxes[0]->contentTxt) return "<no dialog>";
    std::string out;
    for (const auto& line : boxes[0]->earnedLines)
      if (line && line->gameObject()->activeInHierarchy()) out += line->text + "\n";
    return out + boxes[0]->contentTxt->text;
  }
  int BoxStars() const {
    auto boxes = OpenBoxes();
    return boxes.size() == 1 ? boxes[0]->EarnedStars() : -2;
  }
};

TEST_F(GameWindowScoreTest, UndoTakesMovesBackToTheStartAndThenRefuses) {
  Open(kLevel);
  const auto start = Cells();
  EXPECT_FALSE(UndoOn()) << "nothing to take back yet";
  TapUndo();
  EXPECT_EQ(Game()->MoveCount(), 0);

  DragStep(0);
  const auto afterOne = Cells();
  DragStep(1);
  ASSERT_EQ(Game()->MoveCount(), 2);
  EXPECT_TRUE(UndoOn());
  EXPECT_EQ(win_->stats_txt->text, "Moves 2   Par 3");

  TapUndo();
  EXPECT_EQ(Game()->MoveCount(), 1);
  EXPECT_EQ(Cells(), afterOne);
  EXPECT_EQ(win_->stats_txt->text, "Moves 1   Par 3");
  TapUndo();
  EXPECT_EQ(Game()->MoveCount(), 0);
  EXPECT_EQ(Cells(), start);
  EXPECT_FALSE(UndoOn());
  TapUndo();  // refused: nothing moves
  EXPECT_EQ(Game()->MoveCount(), 0);
  EXPECT_EQ(Cells(), start);

  // The cars really went back, colliders and all: the solution plays from here to the win.
  PlaySolution();
  ASSERT_EQ(Game()->status, Status::Over);
  EXPECT_EQ(Game()->MoveCount(), 3);
  EXPECT_FALSE(UndoOn()) << "a won level takes nothing back";
  const auto won = Cells();
  TapUndo();
  EXPECT_EQ(Game()->MoveCount(), 3);
  EXPECT_EQ(Cells(), won);
}

TEST_F(GameWindowScoreTest, UndoIsOffDuringAHintAndRestartClearsIt) {
  Open(kLevel);
  DragStep(0);
  ASSERT_TRUE(UndoOn());
  Tap(win_->btn_restart.get());
  RunFrames(2);
  EXPECT_FALSE(UndoOn());
  EXPECT_EQ(Game()->MoveCount(), 0);

  DragStep(0);
  SetCoins(1);
  Tap(win_->btn_tip.get());
  ASSERT_TRUE(Game()->isTiping());
  DragStep(0);  // the hint's first step; the hint goes on to the next
  ASSERT_TRUE(Game()->isTiping());
  ASSERT_EQ(Game()->MoveCount(), 1);
  RunFrames(2);
  EXPECT_FALSE(UndoOn());
  const auto cells = Cells();
  TapUndo();
  EXPECT_EQ(Game()->MoveCount(), 1);
  EXPECT_EQ(Cells(), cells);
}

TEST_F(GameWindowScoreTest, AWinAtParEarnsThreeStarsAndTheBestAndMoreMovesEarnLess) {
  Open(kLevel);
  EXPECT_EQ(win_->stats_txt->text, "Moves 0   Par 3");
  PlaySolution();
  RunFrames(2);
  EXPECT_EQ(win_->stats_txt->text, "Moves 3   Par 3   Best 3");
  EXPECT_EQ(ModelManager::inst().GetStars(kLevel), 3);
  // Stored at the win, before the dialog is answered.
  EXPECT_EQ(eng::Engine::Get().store().GetString("Zemlo_best", ""), "0|0|0|0|0|0|3|");
  EXPECT_EQ(eng::Engine::Get().store().GetString("Zemlo_stars", ""), "0|0|0|0|0|0|3|");
  RunSeconds(2.6);
  EXPECT_EQ(Box(), "3 moves, par 3\nFirst clear!\nFirst 3 stars: +1 coin!\nLevel cleared! Go on to the next level?");
  EXPECT_EQ(BoxStars(), 3);

  // Again, with two moves too many (par + 2 is within par + ceil(3 / 2)): two stars, no record.
  Tap(OpenBoxes()[0]->btn2.get());  // "no": back to the menu
  RunSeconds(0.5);
  Open(kLevel);
  const SolveData first = Game()->curCp->steps.at(0);
  const CarData& car = Game()->curCp->list.at(static_cast<std::size_t>(first.index));
  DragStep(0);
  DragCar(first.index, static_cast<int>(car.pos.x), static_cast<int>(car.pos.y));
  PlaySolution();
  ASSERT_EQ(Game()->status, Status::Over);
  EXPECT_EQ(Game()->MoveCount(), 5);
  RunSeconds(2.6);
  EXPECT_EQ(Box(), "5 moves, par 3\nYour best: 3 moves\nLevel cleared! Go on to the next level?");
  EXPECT_EQ(BoxStars(), 2);
  EXPECT_EQ(ModelManager::inst().GetBest(kLevel), 3);
  EXPECT_EQ(ModelManager::inst().GetStars(kLevel), 3) << "the level keeps its best stars";
  EXPECT_EQ(win_->stats_txt->text, "Moves 5   Par 3   Best 3");
}

TEST_F(GameWindowScoreTest, AHintThePlayerAskedForLeavesOneStarButTheTutorialDoesNot) {
  Open(kLevel);
  SetCoins(1);
  Tap(win_->btn_tip.get());
  ASSERT_TRUE(Game()->isTiping());
  PlaySolution();
  ASSERT_EQ(Game()->status, Status::Over);
  EXPECT_EQ(ModelManager::inst().GetStars(kLevel), 1);
  EXPECT_EQ(ModelManager::inst().GetBest(kLevel), 0) << "a walked-through win is no record";
  EXPECT_EQ(win_->WinText(), "3 moves, par 3\nFirst clear!\nA hint was used: 1 star at most");
  EXPECT_EQ(win_->WinStars(), 1);

  // The first level's tutorial hint plays by itself: a full score.
  Tap(win_->btn_close.get());
  RunSeconds(0.5);
  Open(0, true, false);
  ASSERT_TRUE(Game()->isTiping());
  PlaySolution();
  ASSERT_EQ(Game()->status, Status::Over);
  EXPECT_EQ(ModelManager::inst().GetStars(0), 3);
  EXPECT_EQ(ModelManager::inst().GetBest(0), 1);
  // Level 0 was passed on the way to level 6, but never won: its first best is no beaten record.
  EXPECT_EQ(win_->WinText(), "1 move, par 1\nYour best: 1 move\nFirst 3 stars: +1 coin!");
  EXPECT_EQ(win_->WinStars(), 3);
}

}  // namespace
