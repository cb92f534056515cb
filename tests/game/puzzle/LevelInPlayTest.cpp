// The level in play on a small board: free runs, moves, undo and redo, and the win, each announced
// once. Side 4, exit on the right of row 1:
//   ..B.      A: the main car, cells (0,1)-(1,1), anchor (1,1), facing right
//   AAB.      B: upright, cells (2,0)-(2,1), anchor (2,1), facing down
//   ....
//   ....
#include "game/puzzle/LevelInPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/puzzle/model/BoardText.h"

namespace {

constexpr int kMain = 0;
constexpr int kUpright = 1;

class LevelInPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    const std::optional<CarDataList> level = BoardText::Parse("..B./AAB./..../....", &error);
    ASSERT_TRUE(level) << error;
    level_ = *level;
    ASSERT_TRUE(play_.Start(level_, &error)) << error;
    play_.onMoveMade += [this](const LevelInPlay::Move& m) { heard_.push_back("made " + Text(m)); };
    play_.onMoveUndone += [this](const LevelInPlay::Move& m) { heard_.push_back("undone " + Text(m)); };
    play_.onWon += [this] { heard_.push_back("won"); };
  }
  static std::string Text(const LevelInPlay::Move& m) {
    return std::to_string(m.car) + ":" + std::to_string(m.from.x) + "," + std::to_string(m.from.y) + ">" +
           std::to_string(m.to.x) + "," + std::to_string(m.to.y);
  }

  CarDataList level_;
  LevelInPlay play_;
  std::vector<std::string> heard_;
};

TEST_F(LevelInPlayTest, AFreeRunReachesTheFirstCarInTheWayOrTheEdge) {
  struct Case {
    const char* label;
    int car;
    Cell low, high;
  } cases[] = {
      {"main car between the edge and the upright car", kMain, {1, 1}, {1, 1}},
      {"upright car from the top edge down to the bottom", kUpright, {2, 1}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto run = play_.FreeRun(c.car);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->low, c.low);
    EXPECT_EQ(run->high, c.high);
  }
  EXPECT_FALSE(play_.FreeRun(2)) << "no such car";
  // Once the upright car is out of the way, the main car may run to the exit.
  ASSERT_EQ(play_.Rest(kUpright, {2, 3}), SlideResult::Ok);
  EXPECT_EQ(play_.FreeRun(kMain)->high, (Cell{3, 1}));
}

TEST_F(LevelInPlayTest, MovesUndoAndRedoAreAnnouncedOnceEach) {
  EXPECT_EQ(play_.Rest(kUpright, {2, 1}), SlideResult::NotMoving);
  EXPECT_EQ(play_.Rest(kMain, {3, 1}), SlideResult::Blocked) << "through the upright car";
  EXPECT_EQ(play_.Rest(kUpright, {3, 1}), SlideResult::OffAxis);
  EXPECT_TRUE(heard_.empty()) << "a refused or empty rest changes nothing";
  EXPECT_FALSE(play_.CanUndo());

  ASSERT_EQ(play_.Rest(kUpright, {2, 3}), SlideResult::Ok);
  ASSERT_EQ(play_.Rest(kUpright, {2, 2}), SlideResult::Ok);
  EXPECT_EQ(play_.MoveCount(), 2);
  const auto undone = play_.Undo();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->to, (Cell{2, 3})) << "the car goes back where it came from";
  EXPECT_EQ(play_.Anchor(kUpright), (Cell{2, 3}));
  EXPECT_EQ(play_.MoveCount(), 1);
  EXPECT_TRUE(play_.CanRedo());
  const auto redone = play_.Redo();
  ASSERT_TRUE(redone);
  EXPECT_EQ(redone->to, (Cell{2, 2}));
  EXPECT_EQ(play_.MoveCount(), 2);
  EXPECT_FALSE(play_.Redo());

  // A new move after an undo forgets what could have been redone.
  ASSERT_TRUE(play_.Undo());
  ASSERT_EQ(play_.Rest(kUpright, {2, 1}), SlideResult::Ok);
  EXPECT_FALSE(play_.CanRedo());
  EXPECT_EQ(heard_, (std::vector<std::string>{"made 1:2,1>2,3", "made 1:2,3>2,2", "undone 1:2,3>2,2", "made 1:2,3>2,2",
                                              "undone 1:2,3>2,2", "made 1:2,3>2,1"}));
}

TEST_F(LevelInPlayTest, TheWinIsAnnouncedOnceAndEndsUndoAndRedo) {
  ASSERT_EQ(play_.Rest(kUpright, {2, 3}), SlideResult::Ok);
  ASSERT_EQ(play_.Rest(kMain, {3, 1}), SlideResult::Ok);
  EXPECT_TRUE(play_.IsWon());
  play_.Win();
  EXPECT_EQ(heard_.back(), "won");
  EXPECT_EQ(std::count(heard_.begin(), heard_.end(), "won"), 1);
  EXPECT_FALSE(play_.CanUndo());
  EXPECT_FALSE(play_.Undo());
  EXPECT_EQ(play_.MoveCount(), 2);

  // A new start puts the cars back and plays again from nothing.
  ASSERT_TRUE(play_.Start(level_));
  EXPECT_FALSE(play_.IsWon());
  EXPECT_EQ(play_.MoveCount(), 0);
  EXPECT_EQ(play_.Anchor(kUpright), (Cell{2, 1}));
}

TEST_F(LevelInPlayTest, ALevelWhoseCarsCannotStandIsNotInPlay) {
  CarDataList broken = level_;
  broken.list[kUpright].pos = {1, 1};  // on the main car
  std::string error;
  EXPECT_FALSE(play_.Start(broken, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(play_.HasLevel());
  EXPECT_EQ(play_.Rest(kMain, {1, 1}), SlideResult::NoSuchCar);
  EXPECT_FALSE(play_.FreeRun(kMain));
}

}  // namespace
