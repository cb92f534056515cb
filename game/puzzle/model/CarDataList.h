#pragma once
// One level: the board side, the cars at the start and the stored solution.
#include <vector>

#include "game/puzzle/model/CarData.h"
#include "game/puzzle/model/SolveData.h"

struct CarDataList {
  std::vector<CarData> list;     // the cars at the start; their order numbers SolveData::index
  std::vector<SolveData> steps;  // the solution, in playing order; may be empty
  int wh = 0;                    // side of the square board in cells

  bool operator==(const CarDataList& other) const = default;
};
