/*
 * Runs one puzzle level on screen. Init or InitBoard checks a record, makes it the current one,
 * starts play_ with it and loads its stored attempt. Cars then report their drags through CarMoved
 * and CarRested; play_ judges each rest, and its events come back as OnPlayChanged and OnLevelWon.
 * The cap and the paid hint live in hintAsked and attempt_, which are written to the store when a
 * hint is asked for or used up, on a restart and on a recorded win.
 */
#include "game/puzzle/ZemloGame.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/LevelScore.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/puzzle/model/LevelRules.h"

ENG_REGISTER_COMPONENT(ZemloGame)

ZemloGame::ZemloGame() {
  play_.onMoveMade += [this](const LevelInPlay::Move& m) {
    OnPlayChanged.Invoke();
    if (tipManager) tipManager->MoveMade(m.car, m.to);
  };
  // The tip manager is not told of this one: Undo() refuses while isTiping().
  play_.onMoveUndone += [this](const LevelInPlay::Move&) { OnPlayChanged.Invoke(); };
  play_.onWon += Delegate<>(this, &ZemloGame::OnLevelWon);
}

void ZemloGame::SetDragLock(Car* car) {
  if (dragingCar.get() == car) return;
  dragingCar = car;
  OnPlayChanged.Invoke();
}

void ZemloGame::Fields(eng::FieldVisitor& v) {
  KelGame::Fields(v);
  v("curCpIndex", curCpIndex);
  v("gridManager", gridManager);
  v("tempTf", tempTf);
  v("tipManager", tipManager);
  v("gameElementParent", gameElementParent);
  v("lb", lb);
  v("tr", tr);
  v("boardBlockers", boardBlockers);
}

void ZemloGame::Init(int cpIndex) {
  KelGame::Init();
  curCp = ModelManager::inst().GetCp(cpIndex);
  if (!curCp) {
    eng::Log::Error("没有该关卡，index=" + std::to_string(cpIndex));
    return;
  }
  std::string why;
  if (!ModelManager::IsPlayable(*curCp, &why)) {
    // A record that cannot stand on the board is never laid out; the screen then spawns no cars.
    eng::Log::Error("关卡数据无效，index=" + std::to_string(cpIndex) + ": " + why);
    curCp = nullptr;
    return;
  }
  // Set only for a record that passed. After a refusal it keeps its old value, so test curCp
  // before going by it.
  curCpIndex = cpIndex;
  play_.Start(*curCp);
  LoadAttempt();
  if (gridManager && gridManager->SetWHSize(curCp->wh)) FitBounds();
  OnPlayChanged.Invoke();
}

void ZemloGame::InitBoard(const CarDataList& level, std::function<void(int, int)> recordWin) {
  KelGame::Init();
  curCp = nullptr;
  curCpIndex = -1;
  ownRecord_ = std::move(recordWin);
  std::string why;
  if (!ModelManager::IsPlayable(level, &why)) {
    eng::Log::Error("关卡数据无效: " + why);
    return;
  }
  ownBoard_ = level;
  // Points at the game's own copy, so the caller's record may go away, and PlaysOwnBoard() can
  // tell such a level by its address.
  curCp = &ownBoard_;
  play_.Start(*curCp);
  LoadAttempt();
  if (gridManager && gridManager->SetWHSize(curCp->wh)) FitBounds();
  OnPlayChanged.Invoke();
}

void ZemloGame::RecordOwnWin() {
  const int moves = MoveCount();
  const int par = Par();
  const int stars = LevelScore::Stars(moves, par, hintAsked);
  if (ownRecord_) ownRecord_(moves, stars);
  lastWin_ = WinResult{moves, par, false, stars};
}

void ZemloGame::DoInit() {
  KelGame::DoInit();
  dragingCar = nullptr;
  play_.Clear();
  hintAsked = false;
  lastWin_.reset();
  if (tipManager) tipManager->Init(this);
}

void ZemloGame::DoStartGame() {
  KelGame::DoStartGame();
  if (tipManager) tipManager->HideTip();
  SetDragLock(nullptr);  // a drag the game cut off (a win under the finger) holds it no more
  OnPlayChanged.Invoke();
}

void ZemloGame::DoOver() {
  KelGame::DoOver();
  OnPlayChanged.Invoke();
}

void ZemloGame::DoResetGame() {
  ResetCar();
  // Restart starts a new attempt: a cap taken before it is gone; a paid hint stays open.
  hintAsked = false;
  attempt_.capped = false;
  StoreAttempt();
}

void ZemloGame::LoadAttempt() {
  attempt_ = curCp ? LevelAttempt::Load(*curCp) : LevelAttempt::State{};
  hintAsked = attempt_.capped;
}

// hintAsked leads here: it overwrites attempt_.capped before the write, so whoever lifts the cap
// must clear hintAsked first, as DoResetGame does.
void ZemloGame::StoreAttempt() {
  attempt_.capped = hintAsked;
  if (curCp) LevelAttempt::Store(*curCp, attempt_);
}

bool ZemloGame::IsGameElement(const eng::GameObject* go) const {
  if (!go || gameElementParent.empty() || !go->parent()) return false;
  for (const auto& p : gameElementParent)
    if (p.get() == go->parent()) return true;
  return false;
}

bool ZemloGame::isTiping() const { return tipManager && tipManager->isTiping(); }

void ZemloGame::ShowTip() {
  // The stored steps begin at the start cells, so the cars go back there before the tip plays.
  ResetCar();
  if (tipManager && curCp) tipManager->ShowTips(curCp->steps);
}

void ZemloGame::ShowAskedTip() {
  if (!curCp) return;
  hintAsked = true;
  attempt_.hintKept = true;
  // Stored before anything is shown, so leaving in the middle of the hint keeps both the cap and
  // the open hint.
  StoreAttempt();
  if (!tipManager) return;
  // Stored steps fit only the start cells. With the cars already there they are followed without a
  // reset; from any other board, or for a record with no steps, a solution is searched for.
  if (Zemlo_TipManager::ReplayFromStart()) {
    ShowTip();
  } else if (AtStart() && !curCp->steps.empty()) {
    tipManager->FollowTips(curCp->steps);
  } else {
    tipManager->SolveFrom(BoardNow());
  }
}

bool ZemloGame::HintOn() const { return tipManager && tipManager->HintOn(); }

bool ZemloGame::PaidHintOnShow() const { return attempt_.hintKept && HintOn(); }

// With no paid hint open, nothing is stored and nobody is told. hintAsked is left alone, so the
// cap outlives the hint that caused it.
void ZemloGame::HintUsedUp() {
  if (!attempt_.hintKept) return;
  attempt_.hintKept = false;
  StoreAttempt();
  OnPlayChanged.Invoke();
}

CarDataList ZemloGame::BoardNow() const {
  CarDataList out;
  const LevelBoard* board = play_.Board();
  if (!board) return out;
  out.wh = board->wh();
  for (int i = 0; i < board->carCount(); ++i) out.list.push_back(board->car(i));
  return out;
}

// The lists are compared in order, so BoardNow must keep the record's order of cars.
bool ZemloGame::AtStart() const { return curCp && BoardNow().list == curCp->list; }

void ZemloGame::CarMoved(Car* car) {
  if (tipManager) tipManager->CarMoved(car);
}

void ZemloGame::CarRested(Car* car, glm::vec3 cell) {
  // The hint hears first, because Rest below can win the level, and the win hides the hint and
  // ends the game.
  if (tipManager) tipManager->CarRested(car, cell);
  if (!car || car->levelIndex < 0) return;
  // Rounded, not cut off: a coordinate of 2.9999 means cell 3, where a bare cast would give 2.
  const Cell at{static_cast<int>(std::lround(cell.x)), static_cast<int>(std::lround(cell.y))};
  const SlideResult result = play_.Rest(car->levelIndex, at);
  if (result == SlideResult::Ok || result == SlideResult::NotMoving) return;
  // The drag followed the free run, so this cannot happen; should it, the car goes back to where
  // the level in play has it rather than stand where the board says it cannot.
  eng::Log::Error("car " + std::to_string(car->levelIndex) + " cannot rest at " + LevelRules::CellText(at.x, at.y) +
                  ": " + LevelBoard::Describe(result));
  if (const std::optional<Cell> back = play_.Anchor(car->levelIndex); back && gridManager)
    car->transform()->SetLocalPosition(
        gridManager->DataToDisplayPos({static_cast<float>(back->x), static_cast<float>(back->y), 0}));
}

std::vector<SolveData> ZemloGame::Moves() const {
  std::vector<SolveData> out;
  for (const LevelInPlay::Move& m : play_.Moves())
    out.push_back({static_cast<std::int8_t>(m.car), static_cast<std::int8_t>(m.to.x), static_cast<std::int8_t>(m.to.y)});
  return out;
}

int ZemloGame::Par() const { return LevelScore::Par(curCp); }

bool ZemloGame::CanUndo() const {
  return status == GameStatus::Gaming && play_.CanUndo() && !dragingCar && !isTiping();
}

bool ZemloGame::Undo() {
  if (!CanUndo()) return false;
  // The level in play steps back first and tells which car goes where; the car on screen only
  // follows, and is skipped when it is missing or inactive.
  const std::optional<LevelInPlay::Move> m = play_.Undo();
  if (m) SlideCar(*m);
  return m.has_value();
}

bool ZemloGame::CanRedo() const {
  return status == GameStatus::Gaming && play_.CanRedo() && !dragingCar && !isTiping();
}

bool ZemloGame::Redo() {
  if (!CanRedo()) return false;
  const std::optional<LevelInPlay::Move> m = play_.Redo();
  if (m) SlideCar(*m);
  return m.has_value();
}

void ZemloGame::SlideCar(const LevelInPlay::Move& m) {
  Car* car = CarManager::exists() ? CarManager::inst().GetGameCarByIndex(m.car) : nullptr;
  if (car && car->gameObject()->activeInHierarchy())
    car->SlideTo({static_cast<float>(m.to.x), static_cast<float>(m.to.y), 0});
}

void ZemloGame::Win() { play_.Win(); }

void ZemloGame::OnLevelWon() {
  // An own board has the index -1, so its win must go to its recorder and not reach the catalogue.
  if (recordWins && PlaysOwnBoard())
    RecordOwnWin();
  else if (recordWins)
    RecordWin();
  if (recordWins) {
    // The attempt is over and its cap with it (HintAsked() still tells of the cap until the next
    // attempt starts). A hint on show is used up by the win; one kept and not taken stays open.
    attempt_.capped = false;
    if (HintOn()) attempt_.hintKept = false;
    // Written directly, since StoreAttempt would copy the cap back from hintAsked, which is still
    // set after a win with a hint.
    if (curCp) LevelAttempt::Store(*curCp, attempt_);
  }
  if (tipManager) tipManager->HideTip();
  // Comes last, so that those who hear of the game's end find lastWin_ filled and the attempt
  // stored.
  Over();
}

void ZemloGame::RecordWin() {
  WinResult win;
  win.moves = MoveCount();
  win.par = Par();
  win.hintCapped = HintAsked();
  win.stars = LevelScore::Stars(win.moves, win.par, win.hintCapped);
  // A win the hint walked the player through is no record of their own play.
  const ModelManager::WinRecord record =
      ModelManager::inst().RecordWin(curCpIndex, win.moves, win.stars, !win.hintCapped);
  win.firstClear = record.firstPass;
  // A level without an earlier best is not told as a new best: going from 12 moves to 10 can be
  // one, a first win in 10 cannot.
  win.newBest = record.newBest && record.previousBest > 0;
  win.best = ModelManager::inst().GetBest(curCpIndex);
  win.coins = record.coins;
  lastWin_ = win;
}

void ZemloGame::ResetCar() {
  if (curCp)
    play_.Start(*curCp);
  else
    play_.Clear();
  lastWin_.reset();
  if (resetCar)
    resetCar();
  else
    SpawnCars();
  OnPlayChanged.Invoke();
}

void ZemloGame::SpawnCars() {
  if (curCp)
    CarManager::inst().SpawnLevel(*curCp);
  else
    CarManager::inst().ReturnPools();
}

// Uses gridManager unchecked, so callers test it and size the grid first. Rows count downwards
// while display y grows upwards, which is why lb takes its y from the last row.
void ZemloGame::FitBounds() {
  GridManager* g = gridManager.get();
  const float u = g->unitSize;
  const int side = g->whSize;
  // The anchor centre of any car stays on the centres of the board's cells.
  const glm::vec3 topLeft = g->DataToDisplayPos({0, 0, 0});
  const glm::vec3 bottomRight = g->DataToDisplayPos({static_cast<float>(side - 1), static_cast<float>(side - 1), 0});
  if (lb) lb->SetLocalPosition({topLeft.x, bottomRight.y, 0});
  if (tr) tr->SetLocalPosition({bottomRight.x, topLeft.y, 0});
  if (!boardBlockers) return;
  // Walls a cell thick just outside the cells, long enough to close the corners.
  const float left = topLeft.x - 0.5f * u;
  const float right = bottomRight.x + 0.5f * u;
  const float top = topLeft.y + 0.5f * u;
  const float bottom = bottomRight.y - 0.5f * u;
  // The two extra cells cover the corners. With cells of 100 and a side of 6 centred on 0, the
  // edges lie at -300 and 300 and the span is 800; the left wall stands at x -350, filling x from
  // -400 to -300 and y from -400 to 400.
  const float span = right - left + 2.0f * u;
  struct Wall {
    const char* name;
    glm::vec3 centre;
    glm::vec2 size;
  } walls[] = {
      {"left", {left - 0.5f * u, (top + bottom) * 0.5f, 0}, {u, span}},
      {"right", {right + 0.5f * u, (top + bottom) * 0.5f, 0}, {u, span}},
      {"top", {(left + right) * 0.5f, top + 0.5f * u, 0}, {span, u}},
      {"bottom", {(left + right) * 0.5f, bottom - 0.5f * u, 0}, {span, u}},
  };
  for (const auto& w : walls) {
    eng::GameObject* go = boardBlockers->FindChild(w.name);
    if (!go) continue;
    go->transform()->SetLocalPosition(w.centre);
    if (auto* box = go->GetComponent<eng::BoxCollider2D>()) {
      // The wall object itself stands at the wall's centre, so an offset left on the collider
      // would shift it off the edge.
      box->SetOffset({0, 0});
      box->SetSize(w.size);
    }
  }
}
