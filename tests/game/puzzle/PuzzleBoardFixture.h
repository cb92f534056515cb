#pragma once
// The real board prefab and car templates on a fresh engine, with a catalogue set by the test.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarMoveController.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/model/CarDataList.h"
#include "tests/support/EngineFixture.h"

namespace test {

class PuzzleBoardTest : public EngineTest {
 protected:
  void SetUp() override;
  // Makes `levels` the catalogue, loads level `index`, spawns its cars and starts the game.
  void Play(const std::vector<CarDataList>& levels, int index = 0);
  Car* CarAt(int index) const;
  // The cell the car's anchor stands on now (not rounded when between cells).
  glm::vec3 DataPos(const Car* car) const;
  // Drags along the car's axis by `units` (UI units) in steps of at most `step`, without lifting.
  void DragBy(Car* car, float units, float step = 10.0f);
  void Lift(Car* car);
  // Drags the car's anchor to the centre of a cell along its axis and lifts.
  void DragTo(Car* car, float cellX, float cellY, float step = 10.0f);

  eng::GameObject* board_ = nullptr;
  ZemloGame* game_ = nullptr;
};

}  // namespace test
