#pragma once
// Boards written as text, for level design and tests. A board is side x side characters, row by
// row from the top; rows may be separated by '/' or line breaks, and blanks are ignored:
//
//   ..B.../..B.../AAB.../....../CCC.../......      (side 6, exit on the right of row 2)
//
// '.' or 'o' is an empty cell, 'A' is the main car (two cells across the exit row), and any other
// letter is one car whose cells give its length (2 or 3) and axis. The game has no walls, so a
// wall 'x' is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelRules.h"

class BoardText {
 public:
  static constexpr int kMinSide = LevelRules::kMinSide;
  static constexpr int kMaxSide = LevelRules::kMaxSide;

  // The level of a board text: the main car first (size 2, id 1, facing Right), then the other
  // cars in reading order of their first cell, horizontal ones facing Right and vertical ones
  // facing Down, looks taken in turn (size 2: ids 2..8, size 3: ids 1..4). No steps. None, with a
  // message naming the place, when the text is not a proper board.
  static std::optional<CarDataList> Parse(std::string_view text, std::string* error);

  // The board of a level as text, rows joined by `rowSeparator`. The main car is 'A' and the other
  // cars take letters in list order (see Letters); a cell claimed twice shows '#'.
  static std::string Format(const CarDataList& level, std::string_view rowSeparator = "\n");
  // The letter each car of the level is drawn with: 'A' for the first main car, then B, C, ...
  // (skipping o and x), '?' when the letters run out.
  static std::vector<char> Letters(const CarDataList& level);
};
