// The search behind a hint from the board as it stands: the exact solver's answer for the board it
// was given, collected once, and nothing from a search dropped or replaced.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/puzzle/HintSearch.h"
#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelCodec.h"

namespace {

CarDataList Board(const char* text) {
  std::string error;
  std::optional<CarDataList> level = BoardText::Parse(text, &error);
  EXPECT_TRUE(level) << error;
  return level ? *level : CarDataList{};
}

// Polls as the hint does each frame; gives up after a few seconds.
std::optional<SolveResult> Wait(HintSearch& search) {
  for (int i = 0; i < 2000; ++i) {
    if (std::optional<SolveResult> r = search.Take()) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

TEST(HintSearchTest, GivesTheSolversAnswerOnceForTheBoardItWasGiven) {
  const CarDataList board = Board("..B./AAB./..../....");
  HintSearch search;
  EXPECT_FALSE(search.Busy());
  search.Start(board);
  EXPECT_TRUE(search.Busy());
  const std::optional<SolveResult> found = Wait(search);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->steps, LevelSolver::Solve(board).steps);
  EXPECT_EQ(found->moves, 2);
  EXPECT_FALSE(search.Busy());
  EXPECT_FALSE(search.Take()) << "an answer is collected once";
}

TEST(HintSearchTest, ASearchDroppedOrReplacedGivesNothingOfItsOwn) {
  HintSearch search;
  search.Start(Board("..B./AAB./..../...."));
  search.Cancel();
  EXPECT_FALSE(search.Busy());
  EXPECT_FALSE(search.Take());

  // Started again on another board before the first answer is collected: the answer is the second's.
  search.Start(Board("..B./AAB./..../...."));
  const CarDataList second = Board("..../AA../..../....");
  search.Start(second);
  const std::optional<SolveResult> found = Wait(search);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->moves, 1);
  EXPECT_EQ(found->steps, LevelSolver::Solve(second).steps);
}

TEST(HintSearchTest, ABoardPastTheInPlaceBudgetIsSearchedWholeOffTheFrame) {
  // The hardest shipped level from its start takes about 22,000 states.
  const CatalogueRead shipped = LevelCodec::ReadFile(std::filesystem::path(ZEMLO_SOURCE_DIR) / "resources/Models/models.txt");
  ASSERT_GE(shipped.models.cps.size(), 1003u);
  CarDataList hard = shipped.models.cps[1002];
  const SolveResult whole = LevelSolver::Solve(hard);
  ASSERT_GT(whole.states, HintSearch::kInPlaceStates);
  hard.steps.clear();
  HintSearch search;
  search.Start(hard);
  const std::optional<SolveResult> found = Wait(search);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->moves, whole.moves);
  EXPECT_EQ(found->steps, whole.steps);
}

}  // namespace
