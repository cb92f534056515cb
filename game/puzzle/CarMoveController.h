#pragma once
// Turns finger movement on a car into movement along the car's own axis. Each step asks the level in
// play how far the car may go (its free run: up to the first car in the way or the board's edge)
// and moves the car with the finger within that; a step that would put the anchor outside the
// game's lb..tr area is dropped whole. When the finger lifts the car snaps to the nearest cell and
// reports where it came to rest, and the level in play takes the move.
//
// While dragged the car sits on the "Default" layer and at rest on "Car", as the scene expects;
// every drag end puts it back on "Car", also one that arrives when the car may no longer be
// dragged (the lock moved on, or the game left Gaming mid-drag).
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/puzzle/Car.h"
#include "game/shell/GameElement.h"

class ZemloGame;

class CarMoveController : public GameElement {
 public:
  std::function<void(Car*, glm::vec3)> OnMoveEndEvent;  // the car and its snapped data position
  std::function<void(bool)> OnMove;                     // every step with movement: forward or not
  eng::Ref<Car> owner;
  eng::Ref<ZemloGame> tGame;
  int maxDistance = 80;  // kept for the scene; no operation reads it
  int unitWH = 100;      // kept for the scene; no operation reads it
  eng::Ref<eng::Transform> tempTf;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;

  bool CanDrag() const;
  Car::DirType dir() const;

  // The pointer handlers, bound on the car's own object; delta in screen pixels.
  void OnDragStart(eng::GameObject* go);
  void OnDrag(eng::GameObject* go, glm::vec2 delta);
  void OnDragEnd(eng::GameObject* go, glm::vec2 delta);
  // One drag step with a movement already in UI units.
  void DragStepUI(glm::vec2 d);

 private:
  bool isOutBound(const glm::vec3& pos) const;
  void ReturnPos();

  int carLayer = 8;
  int defaultLayer = 0;
};
