// Cars, dragging, blocking, the win and hint playback on the real board prefab and car templates.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Platform.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/EmojiComponent.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/puzzle/Zemlo_TipUnit.h"
#include "tests/game/puzzle/PuzzleBoardFixture.h"
#include "tests/support/LevelRecords.h"

namespace {

constexpr int L = 0, R = 1, U = 2, D = 3;

// Euler z in [0, 360).
float Turn(const eng::Transform* t) {
  const float z = std::fmod(t->localEulerAngles().z, 360.0f);
  return z < -1e-3f ? z + 360.0f : z;
}

CarData C(int size, float x, float y, int id, int dir) { return test::CarOf(size, {x, y}, id, dir); }

// Side 6, exit (5, 2). The main car waits behind a truck standing across the exit row; the truck
// cannot go down until the small car below it moves left.
CarDataList Blocked() {
  CarDataList level;
  level.wh = 6;
  level.list = {C(2, 1, 2, 1, R), C(3, 3, 3, 1, D), C(2, 2, 5, 2, L)};
  level.steps = {{2, 0, 5}, {1, 3, 5}, {0, 5, 2}};
  return level;
}

using PuzzlePlayTest = test::PuzzleBoardTest;

TEST_F(PuzzlePlayTest, SpawnPlacesTurnsAndScalesEveryCar) {
  CarDataList level;
  level.wh = 6;
  level.list = {C(2, 1, 2, 1, R), C(3, 0, 5, 2, D)};
  Play({level});
  ASSERT_EQ(CarManager::inst().UseCarCount(), 2);
  Car* truck = CarAt(1);
  const glm::vec3 p = truck->transform()->localPosition();
  EXPECT_FLOAT_EQ(p.x, -208.5f);
  EXPECT_FLOAT_EQ(p.y, -206.5f);
  EXPECT_NEAR(Turn(truck->transform()), 270.0f, 1e-3);
  EXPECT_FLOAT_EQ(truck->transform()->localScale().x, 4.0f / 6.0f * 1.12f);
  EXPECT_EQ(truck->gameObject()->layer(), eng::Layers::Car);
  EXPECT_EQ(CarManager::inst().GetMainCar(), CarAt(0));

  // A respawn hands back the very same objects, at their start cells again.
  Car* first = CarAt(0);
  DragTo(first, 3, 2);
  game_->RestartGame();
  EXPECT_EQ(CarAt(0), first);
  EXPECT_EQ(CarAt(1), truck);
  EXPECT_EQ(DataPos(first), glm::vec3(1, 2, 0));
}

TEST_F(PuzzlePlayTest, TemplatesLoadedInOrderUpToTheFirstMissingId) {
  const auto& sources = CarManager::inst().carSources;
  ASSERT_EQ(sources.size(), 12u);
  EXPECT_EQ(sources.front().first, "2_1");
  EXPECT_EQ(sources[7].first, "2_8");
  EXPECT_EQ(sources[8].first, "3_1");
  EXPECT_EQ(sources.back().first, "3_4");
}

TEST_F(PuzzlePlayTest, ALargeMovementStopsTouchingTheBlocker) {
  Play({Blocked()});
  Car* main = CarAt(0);
  DragBy(main, 400.0f, 400.0f);  // one movement far past the truck
  // The truck covers column 3: the main car's front edge stops on its edge, anchor in column 2.
  EXPECT_NEAR(DataPos(main).x, 2.0f, 0.02f);
  Lift(main);
  EXPECT_EQ(DataPos(main), glm::vec3(2, 2, 0));

  // Touching now: pushing on towards the truck moves nothing, pulling away moves freely.
  DragBy(main, 30.0f);
  EXPECT_NEAR(DataPos(main).x, 2.0f, 0.02f);
  DragBy(main, -30.0f);
  EXPECT_NEAR(DataPos(main).x, 2.0f - 30.0f / 83.0f, 0.02f);
  Lift(main);
  EXPECT_EQ(DataPos(main), glm::vec3(2, 2, 0));
}

TEST_F(PuzzlePlayTest, CarsNeverLeaveTheBoard) {
  Play({Blocked()});
  Car* small = CarAt(2);  // Left car on the bottom row, cells (2, 5) and (3, 5)
  DragBy(small, -1000.0f, 1000.0f);
  Lift(small);
  EXPECT_EQ(DataPos(small), glm::vec3(0, 5, 0));
  DragBy(small, 1000.0f, 1000.0f);
  Lift(small);
  EXPECT_EQ(DataPos(small), glm::vec3(4, 5, 0)) << "its tail stops at the right edge";
}

TEST_F(PuzzlePlayTest, AStepBeyondTheBoundsIsDroppedWhole) {
  Play({Blocked()});
  board_->FindChild("blockers")->SetActive(false);  // leave only the bounds to stop it
  Car* small = CarAt(2);
  DragTo(small, 0, 5);
  const float before = small->transform()->localPosition().x;
  DragBy(small, -10.0f);
  EXPECT_EQ(small->transform()->localPosition().x, before) << "not even the part that would fit";
  DragBy(small, 10.0f);
  EXPECT_FLOAT_EQ(small->transform()->localPosition().x, before + 10.0f);
}

TEST_F(PuzzlePlayTest, MovementAcrossTheAxisTakesTheLockButMovesNothing) {
  Play({Blocked()});
  Car* main = CarAt(0);
  bool moved = false;
  main->MoveController()->OnMove = [&](bool) { moved = true; };
  const glm::vec3 before = main->transform()->localPosition();
  main->MoveController()->DragStepUI({0, 40});
  EXPECT_EQ(main->transform()->localPosition(), before);
  EXPECT_FALSE(moved);
  EXPECT_EQ(game_->dragingCar.get(), main);
  EXPECT_EQ(main->gameObject()->layer(), eng::Layers::Default);

  Car* small = CarAt(2);
  const glm::vec3 smallBefore = small->transform()->localPosition();
  DragBy(small, -40.0f);
  EXPECT_EQ(small->transform()->localPosition(), smallBefore) << "the second finger is locked out";
  Lift(small);
  EXPECT_EQ(small->gameObject()->layer(), eng::Layers::Car);

  Lift(main);
  EXPECT_EQ(game_->dragingCar.get(), nullptr);
  EXPECT_EQ(main->gameObject()->layer(), eng::Layers::Car);
}

TEST_F(PuzzlePlayTest, ADragCutOffByTheGameStillRestoresTheCarLayer) {
  Play({Blocked()});
  Car* small = CarAt(2);
  bool ended = false;
  small->MoveController()->OnMoveEndEvent = [&](Car*, glm::vec3) { ended = true; };
  DragBy(small, -20.0f);
  game_->Win();  // the level ends under the finger
  Lift(small);
  EXPECT_FALSE(ended) << "no snap and no report once the car may not be dragged";
  EXPECT_EQ(small->gameObject()->layer(), eng::Layers::Car);
  // So it still blocks: after a restart the truck cannot pass through it.
  game_->RestartGame();
  Car* truck = CarAt(1);
  DragBy(truck, -300.0f, 300.0f);
  Lift(truck);
  EXPECT_EQ(DataPos(truck), glm::vec3(3, 4, 0));
}

TEST_F(PuzzlePlayTest, SnapsHalfACellToTheEvenNeighbour) {
  CarDataList level;
  level.wh = 6;
  level.list = {C(2, 1, 2, 1, R), C(2, 3, 0, 2, L)};
  Play({level});
  Car* car = CarAt(1);  // Left car on the top row, anchor (3, 0)
  DragBy(car, -0.5f * 83.0f);
  Lift(car);
  EXPECT_EQ(DataPos(car), glm::vec3(2, 0, 0)) << "2.5 goes to 2";
  DragBy(car, 1.5f * 83.0f);
  Lift(car);
  EXPECT_EQ(DataPos(car), glm::vec3(4, 0, 0)) << "3.5 goes to 4";
}

TEST_F(PuzzlePlayTest, OnlyTheMainCarOnTheExitWins) {
  CarDataList level;
  level.wh = 6;
  level.list = {C(2, 1, 2, 1, R), C(2, 3, 2, 2, R)};
  int overs = 0;
  game_->OnOver = [&] { ++overs; };
  Play({level});
  Car* other = CarAt(1);
  DragTo(other, 5, 2);
  EXPECT_EQ(game_->status, KelGame::GameStatus::Gaming) << "a car of size 2 and id 2 on the exit";
  DragTo(other, 3, 2);
  Car* main = CarAt(0);
  DragTo(main, 4, 0);  // a horizontal car keeps its row, and the other car's tail is in the way
  EXPECT_EQ(game_->status, KelGame::GameStatus::Gaming);
  EXPECT_EQ(DataPos(main), glm::vec3(1, 2, 0));
  DragTo(other, 5, 2);
  DragTo(main, 4, 2);
  EXPECT_EQ(game_->status, KelGame::GameStatus::Gaming) << "one cell short of the exit";
  DragTo(other, 3, 2);  // in the way again
  EXPECT_EQ(DataPos(other), glm::vec3(5, 2, 0)) << "the main car blocks it";
  EXPECT_EQ(overs, 0);

  CarDataList open;
  open.wh = 6;
  open.list = {C(2, 1, 2, 1, R)};
  Play({open});
  DragTo(CarAt(0), 5, 2);
  EXPECT_EQ(game_->status, KelGame::GameStatus::Over);
  EXPECT_EQ(overs, 1);
  // Over: drags move nothing, but a drag start still vibrates.
  const auto vibrations = eng::Device().requests().size();
  const glm::vec3 before = CarAt(0)->transform()->localPosition();
  DragBy(CarAt(0), -50.0f);
  EXPECT_EQ(CarAt(0)->transform()->localPosition(), before);
  EXPECT_GT(eng::Device().requests().size(), vibrations);
}

TEST_F(PuzzlePlayTest, HintPlaysEveryStepInTurn) {
  Play({Blocked()});
  Zemlo_TipManager* tips = game_->tipManager.get();
  int ends = 0;
  tips->OnTipEnd = [&] { ++ends; };
  Car* main = CarAt(0);
  DragTo(main, 0, 2);  // the hint first puts every car back at its start
  game_->ShowTip();
  main = CarAt(0);
  EXPECT_EQ(DataPos(main), glm::vec3(1, 2, 0));

  // Step 1: the small car to (0, 5), shown with the size-2 ghost.
  ASSERT_TRUE(game_->isTiping());
  EXPECT_EQ(tips->curTip.get(), tips->tip2.get());
  EXPECT_TRUE(tips->tip2->gameObject()->activeSelf());
  EXPECT_EQ(tips->tip2->dataPos, glm::vec3(0, 5, 0));
  EXPECT_EQ(game_->dragingCar.get(), CarAt(2));
  // Any other car ignores drags.
  DragBy(CarAt(1), 100.0f);
  Lift(CarAt(1));
  EXPECT_EQ(DataPos(CarAt(1)), glm::vec3(3, 3, 0));
  // One cell short keeps the step and the lock.
  DragTo(CarAt(2), 1, 5);
  EXPECT_EQ(tips->curTip.get(), tips->tip2.get());
  EXPECT_EQ(game_->dragingCar.get(), CarAt(2));
  // Onto the marker and back before lifting counts only where it ends.
  DragBy(CarAt(2), -83.0f);
  DragBy(CarAt(2), 83.0f);
  Lift(CarAt(2));
  EXPECT_EQ(tips->curCar.get(), CarAt(2));
  DragTo(CarAt(2), 0, 5);

  // Step 2: the truck, with the size-3 ghost.
  EXPECT_EQ(tips->curTip.get(), tips->tip3.get());
  EXPECT_FALSE(tips->tip2->gameObject()->activeSelf());
  EXPECT_EQ(game_->dragingCar.get(), CarAt(1));
  DragTo(CarAt(1), 3, 5);

  // Step 3: the main car again with tip2; tip3 hidden.
  EXPECT_EQ(tips->curTip.get(), tips->tip2.get());
  EXPECT_FALSE(tips->tip3->gameObject()->activeSelf());
  EXPECT_EQ(ends, 0);
  DragTo(main, 5, 2);
  EXPECT_FALSE(game_->isTiping());
  EXPECT_FALSE(tips->tip2->gameObject()->activeSelf());
  EXPECT_FALSE(tips->tipDir->activeSelf());
  EXPECT_EQ(game_->dragingCar.get(), nullptr);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(game_->status, KelGame::GameStatus::Over) << "the last step onto the exit also wins";
}

TEST_F(PuzzlePlayTest, HintArrowPointsTheWayAndHidesNearTheMarker) {
  Play({Blocked()});
  game_->ShowTip();
  Zemlo_TipManager* tips = game_->tipManager.get();
  Car* small = CarAt(2);  // must go left from x cell 2 to 0
  EXPECT_TRUE(tips->tipDir->activeSelf());
  EXPECT_NEAR(Turn(tips->tipDir->transform()), 180.0f, 1e-3);
  // The arrow is aimed as each step begins, from where the car stands before it moves.
  DragBy(small, -(2 * 83.0f - 4.0f));  // 4 units short of the marker
  EXPECT_TRUE(tips->tipDir->activeSelf());
  DragBy(small, -1.0f);  // aimed from 4 units short: within 5, no arrow
  EXPECT_FALSE(tips->tipDir->activeSelf());
  DragBy(small, 10.0f);  // aimed from 3 units short, then moved 7 units back
  DragBy(small, 1.0f);   // aimed from 7 units short, going left: the arrow again
  EXPECT_TRUE(tips->tipDir->activeSelf());
  EXPECT_NEAR(Turn(tips->tipDir->transform()), 180.0f, 1e-3);
  DragBy(small, -7.0f);
  Lift(small);
  // The truck's step: it must go down, the arrow at 270 degrees.
  EXPECT_NEAR(Turn(tips->tipDir->transform()), 270.0f, 1e-3);
}

TEST_F(PuzzlePlayTest, HintStepForAMissingCarStopsTheHint) {
  CarDataList level = Blocked();
  level.steps = {{7, 1, 1}, {0, 5, 2}};
  Play({level});
  game_->ShowTip();
  EXPECT_TRUE(log_->HasError("找不到索引为7的车辆"));
  EXPECT_FALSE(game_->isTiping());
  EXPECT_EQ(game_->dragingCar.get(), nullptr);
}

TEST_F(PuzzlePlayTest, RestartDuringAHintHidesItAndFreesTheLock) {
  Play({Blocked()});
  game_->ShowTip();
  ASSERT_TRUE(game_->isTiping());
  game_->RestartGame();
  EXPECT_FALSE(game_->isTiping());
  EXPECT_FALSE(game_->tipManager->tip2->gameObject()->activeSelf());
  EXPECT_EQ(game_->dragingCar.get(), nullptr);
  EXPECT_EQ(game_->status, KelGame::GameStatus::Gaming);
}

TEST_F(PuzzlePlayTest, LoadingRefusesMissingAndInvalidLevels) {
  CarDataList bad;
  bad.wh = 0;
  bad.list = {C(2, 1, 2, 1, R)};
  CarDataList small;
  small.wh = 4;
  small.list = {C(2, 1, 1, 1, R)};
  Play({Blocked(), small, bad});
  EXPECT_EQ(game_->gridManager->unitSize, 83.0f);
  game_->Init(1);
  EXPECT_EQ(game_->gridManager->unitSize, 125.0f) << "resized before any car of the new level";
  game_->Init(5);
  EXPECT_TRUE(log_->HasError("没有该关卡，index=5"));
  EXPECT_EQ(game_->curCp, nullptr);
  EXPECT_EQ(game_->curCpIndex, 1);
  game_->Init(2);
  EXPECT_EQ(game_->curCp, nullptr);
  EXPECT_EQ(game_->gridManager->whSize, 4) << "an invalid level never reaches the board";
  game_->SpawnCars();
  EXPECT_EQ(CarManager::inst().UseCarCount(), 0);
}

TEST_F(PuzzlePlayTest, GameElementsAreDirectChildrenOfListedParents) {
  Play({Blocked()});
  EXPECT_TRUE(game_->IsGameElement(CarAt(0)->gameObject()));
  EXPECT_FALSE(game_->IsGameElement(CarAt(0)->gameObject()->FindChild("body")));
  EXPECT_FALSE(game_->IsGameElement(nullptr));
  EXPECT_TRUE(game_->IsGameElement(board_->FindChild("blockers/right")));
}

}  // namespace

namespace {

bool On(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }

TEST_F(PuzzlePlayTest, LightsShowWhichWayTheCarGoesAndGoOutWhenItStops) {
  Play({Blocked()});
  Car* main = CarAt(0);  // faces right
  ASSERT_TRUE(main->headLight && main->endLight);
  EXPECT_FALSE(On(main->headLight));
  EXPECT_FALSE(On(main->endLight));
  DragBy(main, 20.0f);
  EXPECT_TRUE(On(main->headLight));
  EXPECT_FALSE(On(main->endLight));
  DragBy(main, -40.0f);
  EXPECT_FALSE(On(main->headLight));
  EXPECT_TRUE(On(main->endLight));
  Lift(main);
  EXPECT_FALSE(On(main->headLight));
  EXPECT_FALSE(On(main->endLight));

  // A car facing down goes forward when it moves down.
  Car* truck = CarAt(1);
  DragBy(truck, -20.0f);
  EXPECT_TRUE(On(truck->headLight));
  EXPECT_FALSE(On(truck->endLight));
  Lift(truck);
}

TEST_F(PuzzlePlayTest, ARespawnedCarComesBackWithoutItsEmojiOrLights) {
  Play({Blocked()});
  Car* main = CarAt(0);
  ASSERT_NE(main->emoji.get(), nullptr);
  main->emoji->Show(1, 30.0f);
  DragBy(main, 20.0f);
  ASSERT_TRUE(main->emoji->gameObject()->activeSelf());
  ASSERT_TRUE(On(main->headLight));
  game_->RestartGame();  // the pool hands back the same object and loads it again
  ASSERT_EQ(CarAt(0), main);
  EXPECT_FALSE(main->emoji->gameObject()->activeSelf());
  EXPECT_FALSE(On(main->headLight));
}

TEST_F(PuzzlePlayTest, HintArrowStandsOnTheCarItPointsFor) {
  Play({Blocked()});
  game_->ShowTip();
  Zemlo_TipManager* tips = game_->tipManager.get();
  Car* small = CarAt(2);
  // The arrow is aimed as each drag step begins: it stands where the car stood before that step.
  auto expectAt = [&](const glm::vec3& car, const char* when) {
    const glm::vec3 arrow = tips->tipDir->transform()->position();
    EXPECT_NEAR(arrow.x, car.x, 1e-3) << when;
    EXPECT_NEAR(arrow.y, car.y, 1e-3) << when;
    EXPECT_FLOAT_EQ(tips->tipDir->transform()->localPosition().z, 0.0f) << when;
  };
  expectAt(small->transform()->position(), "as the hint begins");
  DragBy(small, -30.0f);
  const glm::vec3 before = small->transform()->position();
  DragBy(small, -10.0f);
  expectAt(before, "after the car moved");
}

TEST_F(PuzzlePlayTest, HintGhostIsTheSizeOfTheCarOnEveryBoardSide) {
  for (const int side : {4, 5, 6}) {
    SCOPED_TRACE(side);
    CarDataList level;
    level.wh = side;
    const int row = side == 4 ? 1 : 2;
    level.list = {C(2, 1, static_cast<float>(row), 1, R)};
    level.steps = {test::StepOf(0, side - 1, row)};
    Play({level});
    game_->ShowTip();
    Zemlo_TipUnit* ghost = game_->tipManager->tip2.get();
    ASSERT_TRUE(ghost->gameObject()->activeSelf());
    const float expected = ghost->sampleSize / static_cast<float>(side) * 1.12f;
    EXPECT_FLOAT_EQ(ghost->transform()->localScale().x, expected);
    EXPECT_FLOAT_EQ(ghost->transform()->localScale().x, CarAt(0)->transform()->localScale().x);
    const glm::vec3 target =
        game_->gridManager->DataToDisplayPos({static_cast<float>(side - 1), static_cast<float>(row), 0});
    EXPECT_FLOAT_EQ(ghost->transform()->localPosition().x, target.x);
    EXPECT_FLOAT_EQ(ghost->transform()->localPosition().y, target.y);
  }
}

}  // namespace

namespace {

TEST_F(PuzzlePlayTest, AColliderOutsideTheLevelNeverHidesTheBlockerBehindIt) {
  Play({Blocked()});
  Car* main = CarAt(0);  // at (1, 2) facing right; the truck covers (3, 1) to (3, 3)
  // Scenery on the car layer right in front of the main car, in the cars' own space but not one of
  // the level's blockers (a grandchild of the cars' parent).
  eng::Transform* cars = main->transform()->parent();
  eng::GameObject* scenery = eng::GameObject::Create("scenery", cars, true);
  eng::GameObject* box = eng::GameObject::Create("box", scenery->transform(), true);
  box->SetLayer(eng::Layers::Car);
  box->transform()->SetLocalPosition(game_->gridManager->DataToDisplayPos({2, 2, 0}));
  const float u = game_->gridManager->unitSize;
  box->AddComponent<eng::BoxCollider2D>()->SetSize({u * 0.5f, u * 0.5f});
  ASSERT_FALSE(game_->IsGameElement(box));

  DragBy(main, 4 * u, 4 * u);  // one movement far past the truck
  Lift(main);
  EXPECT_EQ(DataPos(main), glm::vec3(2, 2, 0)) << "the car went through the truck";
  // Nor does it stop the car on its way back.
  DragTo(main, 1, 2);
  EXPECT_EQ(DataPos(main), glm::vec3(1, 2, 0));
}

}  // namespace
