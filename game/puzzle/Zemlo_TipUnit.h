#pragma once
// A ghost marker of a car at the cell a hint step wants it on.
#include <glm/vec3.hpp>

#include "game/puzzle/Car.h"
#include "game/shell/GameElement.h"

class ZemloGame;

class Zemlo_TipUnit : public GameElement {
 public:
  eng::Ref<ZemloGame> tGame;
  glm::vec3 dataPos{0, 0, 0};
  float sampleSize = 4;  // the board side the marker's scale refers to, as for cars

  void Fields(eng::FieldVisitor& v) override;
  void ShowDataPos(Car::DirType dir, const glm::vec3& dataPos);
};
