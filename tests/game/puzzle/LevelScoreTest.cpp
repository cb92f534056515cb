// Stars of a win against the level's par.
#include <gtest/gtest.h>

#include "game/puzzle/LevelScore.h"
#include "game/puzzle/model/CarDataList.h"

namespace {

struct StarCase {
  int moves;
  int par;
  bool hinted;
  int stars;
};

class LevelScoreTest : public ::testing::TestWithParam<StarCase> {};

TEST_P(LevelScoreTest, StarsOfAWin) {
  const StarCase c = GetParam();
  EXPECT_EQ(LevelScore::Stars(c.moves, c.par, c.hinted), c.stars)
      << c.moves << " moves at par " << c.par << (c.hinted ? " after a hint" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelScoreTest,
                         ::testing::Values(StarCase{7, 7, false, 3},    // at par
                                           StarCase{8, 7, false, 2},    // just over
                                           StarCase{11, 7, false, 2},   // par + ceil(7 / 2) = 11
                                           StarCase{12, 7, false, 1},   // one past it
                                           StarCase{9, 6, false, 2},    // par + 3, an even par
                                           StarCase{10, 6, false, 1},   //
                                           StarCase{2, 1, false, 2},    // par 1: ceil(1 / 2) = 1
                                           StarCase{3, 1, false, 1},    //
                                           StarCase{7, 7, true, 1},     // a hint caps the win
                                           StarCase{30, 7, true, 1},    //
                                           StarCase{5, 0, false, 3}));  // no par to measure against

TEST(LevelScoreParTest, ParIsTheStoredSolutionsLength) {
  CarDataList level;
  EXPECT_EQ(LevelScore::Par(&level), 0);
  level.steps.resize(17);
  EXPECT_EQ(LevelScore::Par(&level), 17);
  EXPECT_EQ(LevelScore::Par(nullptr), 0);
}

}  // namespace
