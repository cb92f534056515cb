/*
 * Moves a car along its axis under the finger and stops it at the first blocker. OnDrag converts
 * the screen delta into the space of the car's parent, then DragStepUI probes ahead, shortens the
 * step if something is hit, and places the car. A step claims tGame->dragingCar, which CanDrag
 * checks, so no second car can move meanwhile. OnDragEnd frees that lock before ReturnPos snaps
 * the car and fires OnMoveEndEvent, because the listener may take the lock again.
 */
#include "game/puzzle/CarMoveController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ShakeManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/shell/UtilsEvent.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(CarMoveController)

namespace {
constexpr const char* kCarLayer = "Car";
constexpr const char* kDefaultLayer = "Default";

// Only the level's own blockers stop a car: anything else on the car layer (scenery, effects, another
// screen's cars) is looked through, so it can never hide the real blocker behind it.
struct ProbeScope {
  const ZemloGame* game;
  const eng::GameObject* self;
};

bool IsLevelBlocker(const eng::BoxCollider2D& collider, const void* context) {
  const auto* scope = static_cast<const ProbeScope*>(context);
  const eng::GameObject* go = collider.gameObject();
  return go != scope->self && scope->game->IsGameElement(go);
}
}  // namespace

void CarMoveController::Fields(eng::FieldVisitor& v) {
  GameElement::Fields(v);
  v("owner", owner);
  v("tGame", tGame);
  v("maxDistance", maxDistance);
  v("unitWH", unitWH);
  v("tempTf", tempTf);
}

void CarMoveController::Awake() {
  const int car = eng::LayerMask::NameToLayer(kCarLayer);
  const int def = eng::LayerMask::NameToLayer(kDefaultLayer);
  // NameToLayer gives a negative number for an unknown name; the engine's built-in layer is used
  // then, as a negative value could not serve as the shift in the probe's mask.
  carLayer = car >= 0 ? car : eng::Layers::Car;
  defaultLayer = def >= 0 ? def : eng::Layers::Default;
  eng::Ref<CarMoveController> self(this);
  UtilsUGUI::SetOnDragStart(gameObject(), [self](eng::GameObject* go) {
    if (self) self->OnDragStart(go);
  });
  UtilsUGUI::SetOnDrag(gameObject(), [self](eng::GameObject* go, glm::vec2 delta) {
    if (self) self->OnDrag(go, delta);
  });
  UtilsUGUI::SetOnDragEnd(gameObject(), [self](eng::GameObject* go, glm::vec2 delta) {
    if (self) self->OnDragEnd(go, delta);
  });
}

Car::DirType CarMoveController::dir() const { return owner ? owner->dir : Car::DirType::Left; }

bool CarMoveController::CanDrag() const {
  if (!tGame || tGame->status != KelGame::GameStatus::Gaming) return false;
  return !tGame->dragingCar || tGame->dragingCar.get() == owner.get();
}

void CarMoveController::OnDragStart(eng::GameObject*) { ShakeManager::inst().Shake(); }

void CarMoveController::OnDrag(eng::GameObject*, glm::vec2 delta) {
  if (!CanDrag()) return;
  glm::vec2 ui = UtilsUGUI::ScreenSizeToUI(delta);
  // A board drawn smaller (as in a wide window) must still follow the finger: the step is taken in
  // the cars' own space, so undo the scale of everything above the car.
  if (eng::Transform* parent = transform()->parent()) {
    // Converted as a vector, not a point, so the parent's position does not enter into it. Under a
    // parent scaled to 0.5, 10 units of finger movement become 20 local units.
    const glm::vec3 local = parent->InverseTransformVector(glm::vec3(ui, 0.f));
    ui = {local.x, local.y};
  }
  DragStepUI(ui);
}

void CarMoveController::DragStepUI(glm::vec2 d) {
  if (!CanDrag() || !owner || !tGame || !tGame->gridManager) return;
  // The layer and the lock are set before the test for zero movement, so a purely sideways drag
  // also claims the car.
  gameObject()->SetLayer(defaultLayer);
  tGame->dragingCar = owner.get();

  const bool horizontal = owner->IsHorizontal();
  const int axis = horizontal ? 0 : 1;
  const float a = horizontal ? d.x : d.y;
  if (a == 0.0f) return;

  eng::Transform* tf = transform();
  const glm::vec3 L = tf->localPosition();
  const float n = L[axis] + a;
  const Car::DirType facing = owner->dir;
  const bool forward = (facing == Car::DirType::Left && a < 0) || (facing == Car::DirType::Right && a > 0) ||
                       (facing == Car::DirType::Up && a > 0) || (facing == Car::DirType::Down && a < 0);
  const float s = a > 0 ? 1.0f : -1.0f;
  const float u = tGame->gridManager->unitSize;
  // Distance from the anchor, the centre of the front cell, to the edge that leads the movement.
  // For size 3 and 83-unit cells it is 41.5 forward and 207.5 backward, together the car's full
  // 249.
  const float lead = forward ? 0.5f * u : (static_cast<float>(owner->size) - 0.5f) * u;
  float e = n + s * lead;

  UtilsEvent::Excute(OnMove, forward);

  // The probe runs from the current leading edge over the proposed movement, in world space.
  if (tempTf) {
    glm::vec3 origin = L;
    // Taking the step off again gives the leading edge as it is now. For a right-facing car at x 0
    // moving +10 with a lead of 41.5, the ray runs from 41.5 to 51.5.
    origin[axis] = e - a;
    origin.z = 0;
    tempTf->SetLocalPosition(origin);
    const glm::vec3 worldOrigin = tempTf->position();
    glm::vec3 end = origin;
    end[axis] = e;
    tempTf->SetLocalPosition(end);
    const glm::vec3 worldEnd = tempTf->position();
    const glm::vec2 direction(worldEnd.x - worldOrigin.x, worldEnd.y - worldOrigin.y);
    const float distance = glm::length(direction);
    const ProbeScope scope{tGame.get(), gameObject()};
    rh2d = eng::Physics2D::Raycast({worldOrigin.x, worldOrigin.y}, direction, distance, 1u << carLayer, IsLevelBlocker,
                                   &scope);
    if (rh2d) {
      // Setting the world position and reading the local one converts the hit point back. The
      // result is used as a car coordinate, so tempTf has to share the car's local space.
      tempTf->SetPosition({rh2d.point.x, rh2d.point.y, worldOrigin.z});
      e = tempTf->localPosition()[axis];
    }
  }

  // Goes from the leading edge back to the anchor. A hit at 45 in the example above leaves the car
  // at 3.5 instead of 10.
  const float c = e - s * lead;
  glm::vec3 next = tf->localPosition();
  next[axis] = c;
  next.z = 0;
  if (isOutBound(next)) return;
  tf->SetLocalPosition(next);
}

void CarMoveController::OnDragEnd(eng::GameObject*, glm::vec2) {
  if (!CanDrag()) {
    gameObject()->SetLayer(carLayer);
    return;
  }
  tGame->dragingCar = nullptr;
  ReturnPos();
  gameObject()->SetLayer(carLayer);
}

bool CarMoveController::isOutBound(const glm::vec3& p) const {
  // Without both corner markers no limit applies, and only blockers stop the car.
  if (!tGame || !tGame->lb || !tGame->tr) return false;
  const glm::vec3 lb = tGame->lb->localPosition();
  const glm::vec3 tr = tGame->tr->localPosition();
  return p.x < lb.x || p.y < lb.y || p.x > tr.x || p.y > tr.y;
}

void CarMoveController::ReturnPos() {
  GridManager* grid = tGame ? tGame->gridManager.get() : nullptr;
  if (!grid) return;
  const glm::vec3 p = grid->AmendDataPos(transform()->localPosition());
  transform()->SetLocalPosition(grid->DataToDisplayPos(p));
  // Fired after the car has been placed, so the listener sees it already on its cell.
  UtilsEvent::Excute(OnMoveEndEvent, owner.get(), p);
}
