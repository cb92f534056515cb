#pragma once
// The level catalogue: a level's position in `cps` is its level index.
#include <vector>

#include "game/puzzle/model/CarDataList.h"

struct ModelList {
  std::vector<CarDataList> cps;

  bool operator==(const ModelList& other) const = default;
};
