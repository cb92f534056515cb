#pragma once
// One car of a level as the catalogue stores it.
#include <glm/vec2.hpp>

struct CarData {
  int size = 0;               // length in cells: 2 or 3
  glm::vec2 pos{0.0f, 0.0f};  // anchor cell (column from the left, row from the top), whole numbers
  int id = 0;                 // look among the cars of this size, counted from 1
  int dir = 0;                // facing: Left 0, Right 1, Up 2, Down 3 (see CarDir in LevelRules.h)

  bool operator==(const CarData& other) const = default;
};
