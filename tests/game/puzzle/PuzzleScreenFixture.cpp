/*
 * Builds the game's UI root, hangs a board prefab instance under the window manager's parent and
 * hands its car container and game component to the car manager, leaving a wired board on which no
 * level has been opened. Open then puts a level on that board, and the remaining helpers find
 * cars, read their cells and drag them. Open and CellOf go through the game component found in
 * SetUp, so they need a SetUp that succeeded.
 */
#include "tests/game/puzzle/PuzzleScreenFixture.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/shell/GameSettings.h"
#include "game/ui/window/UIManager.h"
#include "game/ui/window/WindowManager.h"
#include "tests/game/ui/GameUiRoot.h"

namespace test {

void PuzzleScreenTest::SetUp() {
  EngineTest::SetUp();
  BuildGameUiRoot(engine(), kScreenWidth, kScreenHeight);
  // A fatal assertion only returns from the function it stands in, so one raised inside a called
  // helper has to be looked for here.
  ASSERT_FALSE(HasFatalFailure()) << ::testing::PrintToString(log_->Errors());

  auto prefab = eng::Resources::Load<eng::Prefab>("game/board");
  ASSERT_TRUE(prefab) << ::testing::PrintToString(log_->Errors());
  board_ = eng::Instantiate(prefab->root(), WindowManager::inst().parent->transform());
  game_ = board_->GetComponent<ZemloGame>();
  ASSERT_NE(game_, nullptr);
  CarManager::inst().Init(board_->FindChild("cars")->transform(), game_);
  ModelManager::inst().Init();
  ZemloRegisterStateDump(game_);
  RunFrames(1);
  // What the tests look at is play; whatever the UI root logged while it was built is its own affair.
  log_->Clear();
}

void PuzzleScreenTest::TearDown() {
  eng::Input::Reset();
  EngineTest::TearDown();
}

void PuzzleScreenTest::Open(int index) {
  game_->Init(index);
  game_->SpawnCars();
  game_->StartGame();
  RunFrames(1);
}

Car* PuzzleScreenTest::CarAt(int index) const { return CarManager::inst().GetGameCarByIndex(index); }

glm::vec3 PuzzleScreenTest::CellOf(const Car* car) const {
  const GridManager* grid = game_->gridManager.get();
  return grid->AmendDataPos(car->transform()->localPosition());
}

void PuzzleScreenTest::Drag(const eng::ScriptPlayer::DragPath& path, int moves) { DragAlong(engine(), path, moves); }

}  // namespace test
