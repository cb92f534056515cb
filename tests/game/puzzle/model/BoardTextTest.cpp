#include <gtest/gtest.h>

#include <string>

#include "game/puzzle/model/BoardText.h"

namespace {

TEST(BoardTextTest, ReadsCarsWithTheirLengthAxisAndAnchor) {
  std::string error;
  const std::optional<CarDataList> level = BoardText::Parse("..B.../..B.../AAB.../....../CCC.../......", &error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->wh, 6);
  ASSERT_EQ(level->list.size(), 3u);
  // The main car first, facing Right: its anchor is its right end.
  EXPECT_EQ(level->list[0], (CarData{2, {1.0f, 2.0f}, 1, 1}));
  // A vertical truck faces Down, anchored at its bottom end; a horizontal one at its right end.
  EXPECT_EQ(level->list[1], (CarData{3, {2.0f, 2.0f}, 1, 3}));
  EXPECT_EQ(level->list[2], (CarData{3, {2.0f, 4.0f}, 2, 1}));
  EXPECT_TRUE(level->steps.empty());
  // Rows in lines, 'o' for empty, blanks: the same board.
  const std::optional<CarDataList> lines = BoardText::Parse("ooBooo\nooBooo\nAAB ooo\noooooo\nCCCooo\noooooo", &error);
  ASSERT_TRUE(lines) << error;
  EXPECT_EQ(*lines, *level);
  EXPECT_EQ(BoardText::Format(*level, "/"), "..B.../..B.../AAB.../....../CCC.../......");
}

TEST(BoardTextTest, RefusesWhatIsNotABoardWithAClearMessage) {
  struct Case {
    const char* board;
    const char* message;
  };
  const Case cases[] = {
      {"..x./AA../..../....", "wall 'x' at (2, 0): the game has no walls"},
      {"..../AA../..../...", "row 3 has 3 cells"},
      {"............AA...", "17 cells do not make a square board"},
      {"..../AA../AA../....", "car 'A' is not one straight run"},
      {"..../AA.A/..../....", "every car needs a letter of its own"},
      {"..../AAAA/..../....", "car 'A' covers 4 cells"},
      {"..../AA../B.../....", "car 'B' covers 1 cell"},
      {"..../..../AA../....", "must lie across 2 cells of row 1, the exit row"},
      {"..../BB../..../....", "no main car 'A'"},
      {"..B./AAB./.B../....", "car 'B' is not one straight run"},
      {"AA./.../...", "side 3 is not supported"},
      {"..../AA../.#../....", "unexpected character '#' at (1, 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    std::string error;
    EXPECT_FALSE(BoardText::Parse(c.board, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
