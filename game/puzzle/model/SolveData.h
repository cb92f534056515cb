#pragma once
// One move of a level's stored solution: car `index` of the level's list slides until its
// anchor cell is (targetX, targetY).

struct SolveData {
  int index = 0;    // position of the car in CarDataList::list
  int targetX = 0;  // anchor column after the move
  int targetY = 0;  // anchor row after the move

  bool operator==(const SolveData& other) const = default;
};
