#pragma once
// One car of a level as the catalogue stores it. The whole numbers are kept in the smallest
// types that hold every value a level may have (a catalogue of twenty thousand levels is held
// whole for the run); readers of outside text refuse a value that does not fit, never wrap it.
#include <cstdint>

#include <glm/vec2.hpp>

struct CarData {
  std::int8_t size = 0;       // length in cells: 2 or 3
  glm::vec2 pos{0.0f, 0.0f};  // anchor cell (column from the left, row from the top), whole numbers
  std::int16_t id = 0;        // look among the cars of this size, counted from 1
  std::int8_t dir = 0;        // facing: Left 0, Right 1, Up 2, Down 3 (see CarDir in LevelRules.h)

  bool operator==(const CarData& other) const = default;
};
