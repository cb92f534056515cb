/*
 * Builds the board prefab with no parent and drives cars by calling their drag handlers directly,
 * without input events. SetUp must succeed first, since it fills board_ and game_; Play then loads
 * a level, and CarAt finds the cars to drag. The grid manager converts between cells and display
 * positions.
 */
#include "tests/game/puzzle/PuzzleBoardFixture.h"

#include <cmath>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/shell/GameSettings.h"

namespace test {

void PuzzleBoardTest::SetUp() {
  EngineTest::SetUp();
  GameSettingsValues settings;
  settings.productName = "Zemlo";
  settings.packageName = "com.example.zemlo";
  GameSettings::Set(settings);
  eng::Resources::SetRoot(SourceResources());
  auto prefab = eng::Resources::Load<eng::Prefab>("game/board");
  if (!prefab)
    for (const auto& e : log_->Errors()) ADD_FAILURE() << e;
  // ASSERT_TRUE returns from SetUp at once, so the logged errors are added as failures before it.
  ASSERT_TRUE(prefab) << "game/board did not load";
  board_ = eng::Instantiate(prefab->root(), nullptr);
  game_ = board_->GetComponent<ZemloGame>();
  ASSERT_NE(game_, nullptr);
  CarManager::inst().Init(board_->FindChild("cars")->transform(), game_);
}

void PuzzleBoardTest::Play(const std::vector<CarDataList>& levels, int index) {
  ModelManager::inst().cps = levels;
  game_->Init(index);
  game_->SpawnCars();
  game_->StartGame();
  RunFrames(1);
}

Car* PuzzleBoardTest::CarAt(int index) const { return CarManager::inst().GetGameCarByIndex(index); }

glm::vec3 PuzzleBoardTest::DataPos(const Car* car) const {
  return game_->gridManager->DisplayToDataPos(car->transform()->localPosition());
}

void PuzzleBoardTest::DragBy(Car* car, float units, float step) {
  CarMoveController* mc = car->MoveController();
  mc->OnDragStart(car->gameObject());
  const bool horizontal = car->IsHorizontal();
  float left = units;
  while (std::fabs(left) > 0.0f) {
    // The last step is the remainder, so 25 units at step 10 go 10, 10, 5 and `left` ends at
    // exactly zero. `step` must be above zero, or the loop never ends.
    const float d = std::fabs(left) > step ? std::copysign(step, left) : left;
    mc->DragStepUI(horizontal ? glm::vec2(d, 0) : glm::vec2(0, d));
    left -= d;
  }
}

void PuzzleBoardTest::Lift(Car* car) { car->MoveController()->OnDragEnd(car->gameObject(), {0, 0}); }

void PuzzleBoardTest::DragTo(Car* car, float cellX, float cellY, float step) {
  const glm::vec3 target = game_->gridManager->DataToDisplayPos({cellX, cellY, 0});
  const glm::vec3 now = car->transform()->localPosition();
  // Only the offset along the car's axis counts: a horizontal car ignores cellY and keeps its row.
  DragBy(car, car->IsHorizontal() ? target.x - now.x : target.y - now.y, step);
  Lift(car);
}

}  // namespace test
