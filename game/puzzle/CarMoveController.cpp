#include "game/puzzle/CarMoveController.h"

#include <algorithm>
#include <optional>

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
  gameObject()->SetLayer(defaultLayer);
  tGame->SetDragLock(owner.get());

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

  UtilsEvent::Excute(OnMove, forward);

  // The car follows the finger within its free run: the cells of its line the level in play lets
  // it reach from where it rests, up to the first car in the way or the board's edge. A car already
  // at the end of its run (touching a blocker) goes no further that way, and nowhere back.
  const std::optional<LevelInPlay::Run> run = tGame->Play().FreeRun(owner->levelIndex);
  if (!run) return;  // not a car of the level in play: it stays where it is
  GridManager* grid = tGame->gridManager.get();
  const float lowEnd =
      grid->DataToDisplayPos({static_cast<float>(run->low.x), static_cast<float>(run->low.y), 0})[axis];
  const float highEnd =
      grid->DataToDisplayPos({static_cast<float>(run->high.x), static_cast<float>(run->high.y), 0})[axis];
  const float here = L[axis];
  float c = n;
  if (a > 0)
    c = std::min(n, std::max(std::max(lowEnd, highEnd), here));
  else
    c = std::max(n, std::min(std::min(lowEnd, highEnd), here));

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
  tGame->SetDragLock(nullptr);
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
