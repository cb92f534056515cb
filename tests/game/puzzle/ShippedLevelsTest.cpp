// Every shipped level played to its win the way a player does it: a finger pressed on the car,
// moved across the screen and lifted, through the engine's event system, one stored step at a time.
#include <gtest/gtest.h>

#include <string>

#include "game/puzzle/CarManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "tests/game/puzzle/PuzzleScreenFixture.h"

namespace {

using ShippedLevelsTest = test::PuzzleScreenTest;

TEST_F(ShippedLevelsTest, EveryLevelIsWonByDraggingItsStoredSolution) {
  const auto& levels = ModelManager::inst().cps;
  ASSERT_FALSE(levels.empty()) << "the shipped catalogue did not load";
  int won = 0;
  for (int li = 0; li < static_cast<int>(levels.size()); ++li) {
    const CarDataList& level = levels[static_cast<std::size_t>(li)];
    SCOPED_TRACE("level " + std::to_string(li));
    ASSERT_TRUE(ModelManager::IsPlayable(level));
    ASSERT_FALSE(level.steps.empty());
    Open(li);  // one board for the whole run, as the puzzle screen moves on from level to level
    ASSERT_EQ(game_->status, KelGame::GameStatus::Gaming);
    ASSERT_EQ(CarManager::inst().UseCarCount(), static_cast<int>(level.list.size()));
    for (std::size_t si = 0; si < level.steps.size(); ++si) {
      const SolveData& step = level.steps[si];
      SCOPED_TRACE("step " + std::to_string(si));
      ASSERT_EQ(game_->status, KelGame::GameStatus::Gaming) << "won before the last step";
      const auto path = ZemloDragCarPath(step.index, step.targetX, step.targetY);
      ASSERT_TRUE(path);
      Drag(*path, 2);
      const glm::vec3 cell = CellOf(CarAt(step.index));
      ASSERT_EQ(cell, glm::vec3(step.targetX, step.targetY, 0)) << "the car did not come to rest on its target";
      ASSERT_FALSE(game_->dragingCar) << "the drag lock outlived the drag";
    }
    ASSERT_EQ(game_->status, KelGame::GameStatus::Over) << "the last step did not win";
    EXPECT_TRUE(game_->IsWon());
    EXPECT_EQ(game_->MoveCount(), static_cast<int>(level.steps.size()));
    ++won;
  }
  EXPECT_EQ(won, static_cast<int>(levels.size()));
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

}  // namespace
