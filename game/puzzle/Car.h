#pragma once
// A car on the board: its level record, its place and turn on the board, its head and tail lights,
// its drag controller; a finished drag is told to the game (the level in play and the hint).
// Templates are drawn facing right with the anchor cell at the origin, sized for a board of side
// `sampleSize`.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/puzzle/model/CarData.h"
#include "game/shell/GameElement.h"

class ZemloGame;
class CarMoveController;
class EmojiComponent;
namespace eng {
class TweenPosition;
}

class Car : public GameElement {
 public:
  enum class DirType : int { Left = 0, Right = 1, Up = 2, Down = 3 };

  eng::Ref<ZemloGame> tGame;
  int size = 0;
  glm::vec2 pos{0, 0};  // anchor cell at load time; dragging does not change it
  int id = 0;
  DirType dir = DirType::Left;
  eng::Ref<eng::GameObject> headLight;  // shown while the car moves forward
  eng::Ref<eng::GameObject> endLight;   // shown while the car moves backward
  float sampleSize = 4;
  eng::Ref<EmojiComponent> emoji;
  // The car's index in the level in play (the record it was spawned from); -1 for a car that is
  // not one of the level's.
  int levelIndex = -1;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;

  // Takes a record and puts the car on the board; a missing record does nothing.
  void Load(const CarData* data);
  void DisplayFresh();
  bool IsHorizontal() const { return static_cast<int>(dir) < 2; }
  CarMoveController* MoveController() const;
  // Takes the car to a cell, sliding there over a moment (an undo or a redo). A drag that grabs the
  // car meanwhile stops the slide.
  void SlideTo(glm::vec3 cell);

 private:
  void OnMove(bool forward);
  void OnMoveEnd(Car* car, glm::vec3 dataPos);
  void AttachMoveController();

  eng::Ref<CarMoveController> moveCon;
  eng::Ref<eng::TweenPosition> slide_;  // the slide SlideTo started, kept so a drag step need not look for it
};
