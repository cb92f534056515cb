/*
 * Puts a level record onto a board car and passes its drags on to the game. Load copies the
 * record, clears what an earlier level left on a pooled car and places it through DisplayFresh.
 * The first Load also adds the CarMoveController, whose callbacks lead to OnMove and OnMoveEnd,
 * where the lights are switched and ZemloGame is told. game and tGame must be set before Load,
 * since placing the car and wiring the controller read them.
 */
#include "game/puzzle/Car.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPosition.h"
#include "game/puzzle/CarManagerExtends.h"
#include "game/puzzle/CarMoveController.h"
#include "game/puzzle/EmojiComponent.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/model/LevelRules.h"

ENG_REGISTER_COMPONENT(Car)

namespace {
constexpr float kSlideSeconds = 0.15f;
}

void Car::Fields(eng::FieldVisitor& v) {
  GameElement::Fields(v);
  // levelIndex, moveCon and slide_ are not visited: they are filled at run time by CarManager,
  // AttachMoveController and SlideTo.
  v("tGame", tGame);
  v("size", size);
  v("pos", pos);
  v("id", id);
  v("dir", dir);
  v("headLight", headLight);
  v("endLight", endLight);
  v("sampleSize", sampleSize);
  v("emoji", emoji);
}

void Car::Start() {
  if (emoji) emoji->Hide(false);
}

CarMoveController* Car::MoveController() const { return moveCon.get(); }

void Car::Load(const CarData* data) {
  if (!data) return;
  size = data->size;
  pos = data->pos;
  id = data->id;
  dir = static_cast<DirType>(data->dir);
  // A car back from the pool may still be sliding for the level it served before.
  if (auto* tw = gameObject()->GetComponent<eng::TweenPosition>(); tw && tw->enabled()) tw->SetEnabled(false);
  if (headLight) headLight->SetActive(false);
  if (endLight) endLight->SetActive(false);
  DisplayFresh();
  // The controller stays on the car through the pool, so a reused car does not get a second one.
  if (!moveCon) AttachMoveController();
  if (emoji) emoji->Hide(false);
}

void Car::DisplayFresh() {
  switch (dir) {
    case DirType::Left: transform()->SetLocalEulerAngles({0, 0, 180}); break;
    case DirType::Right: transform()->SetLocalEulerAngles({0, 0, 0}); break;
    case DirType::Up: transform()->SetLocalEulerAngles({0, 0, 90}); break;
    case DirType::Down: transform()->SetLocalEulerAngles({0, 0, 270}); break;
    default: break;  // an unknown direction keeps the turn it has
  }
  GridManager* grid = tGame ? tGame->gridManager.get() : nullptr;
  // Without a board side the scale below would divide by zero. The turn has already been applied
  // by then.
  if (!grid || grid->whSize < 1) return;
  transform()->SetLocalPosition(grid->DataToDisplayPos({pos.x, pos.y, 0}));
  // With sampleSize 4 on a board of side 6 this gives 4 / 6 * 1.12, about 0.75.
  const float scale = sampleSize / static_cast<float>(grid->whSize) * 1.12f;
  transform()->SetLocalScale({scale, scale, scale});
}

void Car::AttachMoveController() {
  moveCon = gameObject()->AddComponent<CarMoveController>();
  moveCon->game = game;
  moveCon->tGame = tGame;
  moveCon->owner = this;
  moveCon->tempTf = tGame ? tGame->tempTf.get() : nullptr;
  // The callbacks hold a Ref and test it before each call, so an empty one makes them do nothing.
  eng::Ref<Car> self(this);
  moveCon->OnMoveEndEvent = [self](Car* car, glm::vec3 p) {
    if (self) self->OnMoveEnd(car, p);
  };
  moveCon->OnMove = [self](bool forward) {
    if (self) self->OnMove(forward);
  };
}

void Car::SlideTo(glm::vec3 cell) {
  GridManager* grid = tGame ? tGame->gridManager.get() : nullptr;
  if (!grid || grid->whSize < 1) return;
  // Only x and y of the cell count. pos is left alone, so a later DisplayFresh would put the car
  // back on its load-time cell.
  const glm::vec3 target = grid->DataToDisplayPos({cell.x, cell.y, 0});
  slide_ = eng::TweenPosition::Begin(gameObject(), kSlideSeconds, target);
  if (slide_) slide_->method = eng::TweenEase::EaseOut;
}

void Car::OnMove(bool forward) {
  // The finger wins over a slide still under way.
  if (slide_ && slide_->enabled()) slide_->SetEnabled(false);
  if (tGame) tGame->CarMoved(this);
  if (headLight) headLight->SetActive(forward);
  if (endLight) endLight->SetActive(!forward);
}

void Car::OnMoveEnd(Car*, glm::vec3 p) {
  if (tGame) tGame->CarRested(this, p);
  if (headLight) headLight->SetActive(false);
  if (endLight) endLight->SetActive(false);
}

// Keys and cells of a car on the board, beside the record forms of the catalogue.
std::string ModelManager::GetKey(const Car* cd) { return cd ? LevelRules::GetKey(cd->size, cd->id) : std::string(); }

// Works from pos, the anchor cell at load time, so a car that was dragged still yields the cells
// it started on. The casts narrow to the record's field types, which values copied by Load fit.
std::vector<glm::vec2> CarManagerExtends::GetCarAllPos(const Car* cd) {
  if (!cd) return {};
  CarData record{static_cast<std::int8_t>(cd->size), cd->pos, static_cast<std::int16_t>(cd->id),
                 static_cast<std::int8_t>(cd->dir)};
  return LevelRules::GetCarAllPos(record);
}
