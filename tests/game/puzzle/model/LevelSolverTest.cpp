/*
 * Solves small boards written as text, with slashes between the rows, and compares the move count,
 * the steps and the number of states searched with what is expected. A board goes through
 * BoardText into a CarDataList and on to LevelSolver; the steps that come back are replayed on a
 * LevelBoard built from the same list, so an illegal step shows even when the count is right.
 * Other cases repeat searches around a long one and an interrupted one, refuse a car off the
 * board, and turn cars round.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelSolver.h"

namespace {

// A text that does not parse records a failure but does not stop the test: the caller goes on with
// an empty list.
CarDataList Board(const std::string& text) {
  std::string error;
  std::optional<CarDataList> level = BoardText::Parse(text, &error);
  EXPECT_TRUE(level.has_value()) << error;
  return level.value_or(CarDataList{});
}

// A slide of any length is one move. In "..B./AAB./..../...." B drops two cells in one slide and
// AA then runs to the exit, which makes 2. 0 means won at the start, -1 that no solution exists.
struct Known {
  const char* name;
  const char* board;
  int moves;
};

// Optima worked out by hand: every car in the way has exactly one way out.
const Known kKnown[] = {
    {"nothing in the way", "..../AA../..../....", 1},
    {"one car steps aside", "..B./AAB./..../....", 2},
    {"a truck must clear the way for a blocker", "..B.../..B.../AAB.../....../CCC.../......", 3},
    {"a chain of three blockers", "..B.../..B.../AAB.../..CCCD/.....D/......", 4},
    {"already beside the exit", "..../..AA/..../....", 0},
    {"a car on the exit row beyond the main car", "..../AABB/..../....", -1},
    {"a truck that covers the exit in every place", "...B/AA.B/...B/....", -1},
};

TEST(LevelSolverTest, FindsTheKnownOptimumAndASolutionThatPlays) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(k.name);
    const CarDataList level = Board(k.board);
    const SolveResult r = LevelSolver::Solve(level);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.moves, k.moves);
    EXPECT_GT(r.states, 0u);
    if (k.moves < 0) {
      EXPECT_TRUE(r.steps.empty());
      continue;
    }
    ASSERT_EQ(static_cast<int>(r.steps.size()), k.moves);
    // The steps are legal slides in the stored-solution form and end with the win.
    std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
    ASSERT_TRUE(board);
    for (const SolveData& step : r.steps) {
      // Checked before each step, so a solution that wins early and then carries on fails. With 0
      // moves the loop is skipped and the start itself must be won.
      EXPECT_FALSE(board->IsWon());
      ASSERT_EQ(board->Apply(step), SlideResult::Ok) << "car " << int{step.index};
    }
    EXPECT_TRUE(board->IsWon());
  }
}

// Searches on one thread share their memory: one given up half way, or one larger than any
// before, leaves nothing behind that changes the next search's answer or its count of states.
TEST(LevelSolverTest, EachSearchIsTheSameWhateverRanBeforeIt) {
  const CarDataList hard = Board(".BCCDD/.BEEEF/AAGH.F/I.GHJJ/I.KKLM/..NNLM");  // 31 moves
  auto answers = [&] {
    std::string out;
    for (const Known& k : kKnown) {
      const SolveResult r = LevelSolver::Solve(Board(k.board));
      out += std::to_string(r.moves) + "/" + std::to_string(r.states) + ":";
      for (const SolveData& s : r.steps) {
        out += std::to_string(s.index) + "," + std::to_string(s.targetX) + "," + std::to_string(s.targetY) + " ";
      }
      out += "\n";
    }
    return out;
  };
  const std::string first = answers();
  const SolveResult whole = LevelSolver::Solve(hard);
  EXPECT_EQ(whole.moves, 31);
  SolveOptions few;
  few.maxStates = 100;
  const SolveResult cut = LevelSolver::Solve(hard, few);
  // Giving up returns the same -1 as an unsolvable board; only the error text, empty for the
  // unsolvable ones, tells them apart.
  EXPECT_EQ(cut.moves, -1);
  EXPECT_EQ(cut.error, "gave up after 100 board states");
  EXPECT_EQ(answers(), first);
  const SolveResult again = LevelSolver::Solve(hard);
  EXPECT_EQ(again.states, whole.states);
  ASSERT_EQ(again.steps.size(), whole.steps.size());
  for (std::size_t i = 0; i < again.steps.size(); ++i) {
    EXPECT_EQ(again.steps[i].index, whole.steps[i].index);
    EXPECT_EQ(again.steps[i].targetX, whole.steps[i].targetX);
    EXPECT_EQ(again.steps[i].targetY, whole.steps[i].targetY);
  }
}

TEST(LevelSolverTest, ALevelWhoseCarsDoNotStandOnTheBoardIsNotSearched) {
  CarDataList level = Board("..../AA../..../BB..");
  // The board has columns 0 to 3, so x = 7 puts this car outside it.
  level.list[1].pos = {7.0f, 3.0f};
  const SolveResult r = LevelSolver::Solve(level);
  EXPECT_EQ(r.moves, -1);
  EXPECT_EQ(r.states, 0u);
  EXPECT_NE(r.error.find("outside the board"), std::string::npos) << r.error;
}

TEST(LevelSolverTest, StoredStepsAreIgnoredAndFacingsAreHonoured) {
  // The same board with every other car facing the other way: anchors move, the optimum does not.
  CarDataList level = Board("..B.../..B.../AAB.../..CCCD/.....D/......");
  // A solver that took the stored list as its answer would report 1 move instead of 4.
  level.steps = {{0, 5, 2}};
  const SolveResult plain = LevelSolver::Solve(level);
  for (std::size_t i = 1; i < level.list.size(); ++i) {
    CarData& car = level.list[i];
    const Cell anchor{static_cast<int>(car.pos.x), static_cast<int>(car.pos.y)};
    // The top-left cell has to be taken with the old facing, before car.dir changes; the new
    // anchor is then derived from it, so the car still covers the same cells.
    const Cell topLeft = LevelRules::TopLeftFromAnchor(anchor, car.size, car.dir);
    // Anything not facing Right becomes Up, so this relies on the parsed horizontal cars facing
    // Right.
    car.dir = car.dir == static_cast<int>(CarDir::Right) ? static_cast<int>(CarDir::Left) : static_cast<int>(CarDir::Up);
    const Cell a = LevelRules::AnchorFromTopLeft(topLeft, car.size, car.dir);
    car.pos = {static_cast<float>(a.x), static_cast<float>(a.y)};
  }
  const SolveResult turned = LevelSolver::Solve(level);
  EXPECT_EQ(plain.moves, 4);
  EXPECT_EQ(turned.moves, 4);
  std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
  for (const SolveData& step : turned.steps) ASSERT_EQ(board->Apply(step), SlideResult::Ok);
  EXPECT_TRUE(board->IsWon());
}

}  // namespace
