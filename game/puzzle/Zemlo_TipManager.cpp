/*
 * Plays a hint as a queue of steps. Begin copies them in, and ShowNextTip moves them one at a time
 * to ShowTip, which sets the ghost, the arrow and step_. SolveFrom gets its steps from a search
 * that Update polls. A replay advances through CarRested, a followed hint through MoveMade, and a
 * hint played to its end goes through UsedUp. HideTip runs before each new step and hint, so
 * markers, search and drag lock are let go in one place.
 */
#include "game/puzzle/Zemlo_TipManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/Zemlo_TipUnit.h"
#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UtilsEvent.h"

ENG_REGISTER_COMPONENT(Zemlo_TipManager)

void Zemlo_TipManager::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("tip2", tip2);
  v("tip3", tip3);
  v("tipDir", tipDir);
}

namespace {
std::string ReplayKey() { return GameSettings::Key("_hintReplay"); }
}  // namespace

bool Zemlo_TipManager::ReplayFromStart() { return eng::Engine::Get().store().GetInt(ReplayKey(), 0) == 1; }

void Zemlo_TipManager::SetReplayFromStart(bool on) { eng::Engine::Get().store().SetInt(ReplayKey(), on ? 1 : 0); }

void Zemlo_TipManager::Init(ZemloGame* game) { tGame = game; }

void Zemlo_TipManager::ShowTips(const std::vector<SolveData>& steps) { Begin(steps, false); }

void Zemlo_TipManager::FollowTips(const std::vector<SolveData>& steps) { Begin(steps, true); }

// An empty list ends at once: ShowNextTip finds no step, so the game hears the hint was used up
// and OnTipEnd is raised.
void Zemlo_TipManager::Begin(const std::vector<SolveData>& steps, bool follow) {
  HideTip();
  follow_ = follow;
  tips = steps;  // a copy: the level record is never changed
  ShowNextTip();
}

void Zemlo_TipManager::SolveFrom(const CarDataList& board) {
  HideTip();
  follow_ = true;
  tips.clear();
  searched_ = board;
  searched_.steps.clear();
  search_.Start(searched_);
  Update();  // without threads the answer is there already
  // With the search still running no step is on show, so this call is what tells the game that a
  // hint is on.
  if (tGame && isSolving()) tGame->OnPlayChanged.Invoke();
}

void Zemlo_TipManager::Update() {
  if (!search_.Busy()) return;
  std::optional<SolveResult> found = search_.Take();
  if (!found) return;
  ZemloGame* game = tGame.get();
  if (!game || game->status != KelGame::GameStatus::Gaming) return;
  const CarDataList now = game->BoardNow();
  // The whole list is compared, so each car must match in size, cell, look and facing, and in the
  // same order.
  if (now.list != searched_.list) {
    // A car moved while the search ran: its answer is for another board.
    SolveFrom(now);
    return;
  }
  if (!found->solved()) {
    eng::Log::Error("hint: no solution from the board as it stands" +
                    (found->error.empty() ? std::string() : ": " + found->error));
    game->OnPlayChanged.Invoke();
    return;
  }
  FollowTips(found->steps);
}

// The step on show has already left the queue, hence the 1: a hint of 4 steps gives 3 + 1 = 4 at
// its first step and 0 + 1 = 1 at its last.
int Zemlo_TipManager::MovesLeft() const { return isTiping() ? static_cast<int>(tips.size()) + 1 : -1; }

void Zemlo_TipManager::ShowNextTip() {
  if (!tips.empty()) {
    // Copied before the erase, which would leave a reference to the front pointing at the wrong
    // step or at none.
    const SolveData sd = tips.front();
    tips.erase(tips.begin());
    ShowTip(sd);
    return;
  }
  // The old hint is cleared before OnTipEnd is raised, so a listener that starts a new hint does
  // not have it hidden again here.
  UsedUp();
  UtilsEvent::Excute(OnTipEnd);
}

void Zemlo_TipManager::UsedUp() {
  HideTip();
  if (tGame) tGame->HintUsedUp();
}

// Car and cell must both match. If the step wants car 3 on (4, 2), stopping it at (3, 2) on the
// way there counts as another move and ends the hint.
void Zemlo_TipManager::MoveMade(int car, Cell to) {
  if (!follow_ || !isTiping()) return;
  if (car == step_.index && to.x == step_.targetX && to.y == step_.targetY)
    ShowNextTip();
  else
    UsedUp();  // off the hint's path: the next hint searches from there
}

void Zemlo_TipManager::ShowTip(const SolveData& sd) {
  HideTip();
  Car* car = CarManager::inst().GetGameCarByIndex(sd.index);
  if (!car) {
    eng::Log::Error("找不到索引为" + std::to_string(sd.index) + "的车辆");
    return;
  }
  Zemlo_TipUnit* tu = car->size == 2 ? tip2.get() : tip3.get();
  if (!tu) return;
  tu->ShowDataPos(car->dir, {static_cast<float>(sd.targetX), static_cast<float>(sd.targetY), 0.0f});
  curTip = tu;
  step_ = sd;
  ShowTipDir(car, tu);
  // Told last, once curTip, step_ and the lock are set, so that a listener asking for StepOnShow
  // or MovesLeft reads the new step.
  if (tGame) tGame->OnPlayChanged.Invoke();
}

// Called again for every CarMoved of the step's car, so all it does must bear repeating. The arrow
// is switched on each time and off again only near the marker, so it comes back when the car is
// dragged away.
void Zemlo_TipManager::ShowTipDir(Car* car, Zemlo_TipUnit* tu) {
  curCar = car;
  // Following a hint leaves every car free: the player may always make another move.
  if (tGame && !follow_) {
    tGame->SetDragLock(car);
    lockHeld_ = true;
  }
  if (!car || !tu) return;
  tu->gameObject()->SetActive(true);
  if (!tipDir) return;
  tipDir->SetActive(true);
  eng::Transform* arrow = tipDir->transform();
  // The world position is copied, which holds even if arrow and car have different parents; z is
  // then zeroed in the arrow's own space.
  arrow->SetPosition(car->transform()->position());
  glm::vec3 local = arrow->localPosition();
  local.z = 0;
  arrow->SetLocalPosition(local);
  const glm::vec3 c = car->transform()->localPosition();
  const glm::vec3 m = tu->transform()->localPosition();
  if (car->IsHorizontal()) {
    // Within 5 units there is no direction worth showing. With the marker at x 240, a car at 100
    // gets the arrow to the right, and one at 237 gets none.
    if (c.x - m.x > 5)
      arrow->SetLocalEulerAngles({0, 0, 180});
    else if (m.x - c.x > 5)
      arrow->SetLocalEulerAngles({0, 0, 0});
    else
      tipDir->SetActive(false);
  } else {
    // Local y grows upward here, while the rows of the level data count down from the top.
    if (c.y - m.y > 5)
      arrow->SetLocalEulerAngles({0, 0, 270});
    else if (m.y - c.y > 5)
      arrow->SetLocalEulerAngles({0, 0, 90});
    else
      tipDir->SetActive(false);
  }
}

void Zemlo_TipManager::CarMoved(Car* car) {
  if (isTiping() && car && curCar.get() == car) ShowTipDir(car, curTip.get());
}

void Zemlo_TipManager::CarRested(Car* car, glm::vec3 cell) {
  if (follow_ || !isTiping() || !curTip || !car || curCar.get() != car) return;
  if (cell == curTip->dataPos) {
    ShowNextTip();
  } else if (tGame) {
    tGame->SetDragLock(car);  // the step stays on show: only this car may move
    lockHeld_ = true;
  }
}

void Zemlo_TipManager::HideTip() {
  // Read first: cancelling the search and clearing curTip below make HintOn false. The game is
  // thus told only when a hint really went off.
  const bool wasOn = HintOn();
  search_.Cancel();
  if (tip2) tip2->gameObject()->SetActive(false);
  if (tip3) tip3->gameObject()->SetActive(false);
  if (tipDir) tipDir->SetActive(false);
  curTip = nullptr;
  curCar = nullptr;
  if (tGame) {
    // Only a lock the replay took is freed: a hint followed never takes it, and leaves alone the
    // lock a drag holds (its search may end in the middle of one).
    if (lockHeld_) tGame->SetDragLock(nullptr);
    lockHeld_ = false;
    if (wasOn) tGame->OnPlayChanged.Invoke();
  }
}
