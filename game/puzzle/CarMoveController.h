#pragma once
// Turns finger movement on a car into movement along the car's own axis. Each step probes from the
// car's leading edge along the way it goes (a 2D ray against colliders on the "Car" layer) and moves
// the car up to the first blocking game element at most, looking through any other collider; a step that would put the
// anchor outside the game's lb..tr area is dropped whole. When the finger lifts the car snaps to the nearest cell and
// reports where it came to rest.
//
// While dragged the car sits on the "Default" layer so its own probe never meets it; every drag
// end puts it back on "Car", also one that arrives when the car may no longer be dragged (the lock
// moved on, or the game left Gaming mid-drag), so that other cars' probes always meet it again.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics2d/BoxCollider2D.h"  // Physics2D.h needs the complete collider type
#include "engine/physics2d/Physics2D.h"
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
  const eng::RaycastHit2D& LastProbe() const { return rh2d; }

 private:
  bool isOutBound(const glm::vec3& pos) const;
  void ReturnPos();

  eng::RaycastHit2D rh2d;
  int carLayer = 8;
  int defaultLayer = 0;
};
