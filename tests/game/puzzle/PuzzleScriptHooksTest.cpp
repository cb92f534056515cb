// The drag-car command of input scripts and the puzzle's keys of the state dump, on the board as the
// player meets it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/ScriptPlayer.h"
#include "engine/ui/EventSystem.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/shell/GameStateDump.h"
#include "tests/game/puzzle/PuzzleScreenFixture.h"

namespace {

constexpr int L = 0, R = 1, D = 3;

// Side 6, exit (5, 2): the main car waits behind a truck across the exit row; the truck cannot go
// down until the small car below it moves left.
CarDataList Blocked() {
  CarDataList level;
  level.wh = 6;
  level.list = {{2, {1, 2}, 1, R}, {3, {3, 3}, 1, D}, {2, {2, 5}, 2, L}};
  level.steps = {{2, 0, 5}, {1, 3, 5}, {0, 5, 2}};
  return level;
}

class PuzzleScriptHooksTest : public test::PuzzleScreenTest {
 protected:
  void SetUp() override {
    PuzzleScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ModelManager::inst().cps = {Blocked()};
    // The app's order within a frame: the script's input first, then the event system reads it.
    engine().SetInputHook([this] {
      player_.Step();
      eng::EventSystem::ProcessCurrent();
    });
    player_.onDragCar = ZemloDragCarPath;
  }
  // Plays the script to its end (with a frame cap against a script that never ends).
  void Play(const std::string& script) {
    ASSERT_TRUE(player_.Parse(script, "test.txt")) << player_.error();
    for (int i = 0; i < 2000 && !player_.finished(); ++i) RunFrames(1);
    ASSERT_TRUE(player_.finished());
  }
  nlohmann::json Dump() const {
    nlohmann::json game = nlohmann::json::object();
    GameStateDump::Write(game);
    return game;
  }

  eng::ScriptPlayer player_;
};

TEST_F(PuzzleScriptHooksTest, DragCarCommandsPlayTheLevelToItsWin) {
  Open(0);
  // The default quarter-second drags: the first movements stay under the drag threshold, as a real
  // finger's do, and the car still comes to rest on the cell.
  Play("drag-car 2 0 5\ndrag-car 1 3 5\n");
  EXPECT_FALSE(player_.failed()) << player_.error();
  EXPECT_EQ(CellOf(CarAt(2)), glm::vec3(0, 5, 0));
  EXPECT_EQ(CellOf(CarAt(1)), glm::vec3(3, 5, 0));
  EXPECT_EQ(game_->status, KelGame::GameStatus::Gaming);

  eng::ScriptPlayer::DragPath before = *ZemloDragCarPath(0, 5, 2);
  Play("drag-car 0 5 2\n");
  EXPECT_EQ(game_->status, KelGame::GameStatus::Over);
  // The path runs from the car's anchor cell to the target, along the row, in screen pixels.
  EXPECT_FLOAT_EQ(before.from.y, before.to.y);
  EXPECT_GT(before.to.x, before.from.x);
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

TEST_F(PuzzleScriptHooksTest, PathLengthFollowsTheScreenScale) {
  Open(0);
  // The screen shows 1.5 pixels per design unit.
  const auto path = ZemloDragCarPath(2, 1, 5);
  ASSERT_TRUE(path);
  EXPECT_NEAR(path->from.x - path->to.x, 1.5f * game_->gridManager->unitSize, 1e-3f);
  EXPECT_FLOAT_EQ(path->from.y, path->to.y);
}

TEST_F(PuzzleScriptHooksTest, DragCarWithoutSuchACarFailsTheScript) {
  Open(0);
  Play("drag-car 3 0 0\n");
  EXPECT_TRUE(player_.failed());
  EXPECT_TRUE(log_->HasError("drag-car 3")) << ::testing::PrintToString(log_->Errors());
  EXPECT_FALSE(ZemloDragCarPath(-1, 0, 0));
}

TEST_F(PuzzleScriptHooksTest, StateDumpShowsLevelCellsMovesAndWin) {
  Open(0);
  nlohmann::json g = Dump();
  EXPECT_EQ(g["level"], 0);
  EXPECT_EQ(g["side"], 6);
  EXPECT_EQ(g["status"], "Gaming");
  EXPECT_EQ(g["moves"], 0);
  EXPECT_EQ(g["won"], false);
  ASSERT_EQ(g["cars"].size(), 3u);
  nlohmann::json car = g["cars"][1];
  EXPECT_TRUE(car.contains("screenX") && car.contains("screenY")) << car;
  car.erase("screenX");
  car.erase("screenY");
  EXPECT_EQ(car,
            nlohmann::json({{"index", 1}, {"size", 3}, {"id", 1}, {"dir", D}, {"x", 3}, {"y", 3}, {"offCell", 0.0}}));

  // A drag that snaps back to the cell it started from is no move.
  const auto path = ZemloDragCarPath(2, 1, 5);
  ASSERT_TRUE(path);
  Drag({path->from, path->from + (path->to - path->from) * 0.3f});
  EXPECT_EQ(CellOf(CarAt(2)), glm::vec3(2, 5, 0));
  EXPECT_EQ(Dump()["moves"], 0);

  Play("drag-car 2 1 5\ndrag-car 2 0 5\n");
  g = Dump();
  EXPECT_EQ(g["moves"], 2);
  EXPECT_EQ(g["cars"][2]["x"], 0);
  EXPECT_EQ(g["cars"][2]["y"], 5);

  Play("drag-car 1 3 5\ndrag-car 0 5 2\n");
  g = Dump();
  EXPECT_EQ(g["moves"], 4);
  EXPECT_EQ(g["won"], true);
  EXPECT_EQ(g["status"], "Over");
  EXPECT_EQ(g["cars"][0]["x"], 5);

  // A restart puts every car back and starts counting again.
  game_->RestartGame();
  g = Dump();
  EXPECT_EQ(g["moves"], 0);
  EXPECT_EQ(g["won"], false);
  EXPECT_EQ(g["cars"][0]["x"], 1);
}

TEST_F(PuzzleScriptHooksTest, StateDumpOfALevelThatDidNotLoad) {
  Open(0);
  game_->Init(9);  // no such level: nothing is loaded, the old cars stay until the screen respawns
  game_->SpawnCars();
  const nlohmann::json g = Dump();
  EXPECT_EQ(g["level"], -1);
  EXPECT_TRUE(g["cars"].empty());
}

}  // namespace
