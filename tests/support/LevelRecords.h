#pragma once
// Level records from plain ints, for tests that compute a car's or a step's numbers: the records
// keep them in small types, which brace initialisation from an int does not narrow to.
#include <cstdint>

#include <glm/vec2.hpp>

#include "game/puzzle/model/CarData.h"
#include "game/puzzle/model/SolveData.h"

namespace test {

inline CarData CarOf(int size, glm::vec2 pos, int id, int dir) {
  return CarData{static_cast<std::int8_t>(size), pos, static_cast<std::int16_t>(id), static_cast<std::int8_t>(dir)};
}

inline SolveData StepOf(int index, int x, int y) {
  return SolveData{static_cast<std::int8_t>(index), static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
}

}  // namespace test
