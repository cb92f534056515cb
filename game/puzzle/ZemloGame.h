#pragma once
// The puzzle's game: loads a level record into the board, holds what cars, drags and hints share
// (board geometry, the probe's scratch transform, the bounds of car movement, the blocking parents),
// keeps the one-car drag lock, starts hints and declares the win.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/SolveData.h"
#include "game/shell/KelGame.h"

class Car;
class GridManager;
class Zemlo_TipManager;

class ZemloGame : public KelGame {
 public:
  eng::Ref<Car> dragingCar;  // the drag lock: when set only this car may be dragged
  int curCpIndex = 0;
  const CarDataList* curCp = nullptr;  // the loaded record; owned by the catalogue
  eng::Ref<GridManager> gridManager;
  eng::Ref<eng::Transform> tempTf;  // scratch transform in the cars' local space
  eng::Ref<Zemlo_TipManager> tipManager;
  std::vector<eng::Ref<eng::GameObject>> gameElementParent;  // direct children block drags
  eng::Ref<eng::Transform> lb;  // lower-left corner of where a dragged car's anchor may stand
  eng::Ref<eng::Transform> tr;  // upper-right corner of that area
  // Walls on the car layer around the board (children "left", "right", "top", "bottom" with box
  // colliders), fitted to the cells of each level; listed in gameElementParent.
  eng::Ref<eng::GameObject> boardBlockers;

  // What the puzzle screen does to put every car back at its start; without it the level's cars
  // are respawned through the car manager.
  std::function<void()> resetCar;

  void Fields(eng::FieldVisitor& v) override;

  void Init(int cpIndex);
  bool IsGameElement(const eng::GameObject* go) const;
  bool isTiping() const;
  void ShowTip();
  void Win();
  // Returns every car to the pool and spawns the loaded level's cars at their start cells.
  void SpawnCars();

  // Play so far, for the state dump: drags that left a car on another cell since the cars were
  // last put at their start, and whether the loaded level has been won since its start.
  int MoveCount() const { return moves; }
  bool IsWon() const { return won; }
  // A car's drag ended on a cell other than the one it rested on before.
  void CountMove() { ++moves; }
  // The same, remembering the move so that it can be taken back.
  void RecordMove(Car* car, glm::vec3 fromCell, glm::vec3 toCell);
  // The moves that stand since the cars were last put at their start (an undone move is gone), in
  // the order they were made: the car's index in the level and the cell it went to.
  std::vector<SolveData> Moves() const;

  // The level's par: the length of its stored solution.
  int Par() const;
  // Undo takes back the last move: the car slides back to the cell it came from and the count goes
  // down by one, back to the start. Refused with nothing to take back, while a car is held, during
  // a hint, and outside play (before the start and once won).
  bool CanUndo() const;
  bool Undo();
  int UndoDepth() const { return static_cast<int>(history.size()); }
  // A hint the player asked for (not the first level's tutorial): the win then earns one star.
  void ShowAskedTip();
  bool HintAsked() const { return hintAsked; }

 protected:
  void DoInit() override;
  void DoStartGame() override;
  void DoResetGame() override;

 private:
  void ResetCar();
  // Fits lb/tr to the anchor cells of the board and the walls to its edges.
  void FitBounds();

  struct MoveRecord {
    eng::Ref<Car> car;
    glm::vec3 from{0, 0, 0};
    glm::vec3 to{0, 0, 0};
  };

  int moves = 0;
  bool won = false;
  bool hintAsked = false;
  std::vector<MoveRecord> history;
};
