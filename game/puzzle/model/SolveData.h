#pragma once
// One move of a level's stored solution: car `index` of the level's list slides until its
// anchor cell is (targetX, targetY). A board of at most 6 x 6 cells holds at most 18 cars, so one
// byte holds each field; readers of outside text refuse a value that does not fit.
#include <cstdint>

struct SolveData {
  std::int8_t index = 0;    // position of the car in CarDataList::list
  std::int8_t targetX = 0;  // anchor column after the move
  std::int8_t targetY = 0;  // anchor row after the move

  bool operator==(const SolveData& other) const = default;
};
