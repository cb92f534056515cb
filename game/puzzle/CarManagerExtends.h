#pragma once
// Which cells a car covers, front first, for a level record or for a car on the board (taken from
// the position it was loaded at, not from where a drag has left it).
#include <glm/vec2.hpp>
#include <vector>

#include "game/puzzle/model/CarData.h"

class Car;

class CarManagerExtends {
 public:
  static std::vector<glm::vec2> GetCarAllPos(const CarData* cd);
  static std::vector<glm::vec2> GetCarAllPos(const CarData& cd);
  static std::vector<glm::vec2> GetCarAllPos(const Car* cd);
};
