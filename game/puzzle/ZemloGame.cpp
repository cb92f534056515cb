/*
 * Runs one level from loading to the win. Init checks the record and fits the board, DoInit and
 * DoStartGame reset the state of play, and RecordMove adds finished drags to a history that Undo
 * takes back from the end and Moves turns into level indices. A level that is missing or invalid
 * leaves curCp null, which then stands for having no level. ResetCar empties the count and the
 * history as it puts the cars back, so undo does not reach into an earlier attempt.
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
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/puzzle/Zemlo_TipManager.h"

ENG_REGISTER_COMPONENT(ZemloGame)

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
  // Set only after both checks, so after a failed load it still holds the earlier index; code that
  // reads it has to test curCp first.
  curCpIndex = cpIndex;
  // The bounds are derived from the grid's size, so they are fitted only once the grid has
  // accepted this level's side.
  if (gridManager && gridManager->SetWHSize(curCp->wh)) FitBounds();
}

void ZemloGame::DoInit() {
  KelGame::DoInit();
  dragingCar = nullptr;
  moves = 0;
  won = false;
  hintAsked = false;
  history.clear();
  if (tipManager) tipManager->Init(this);
  ZemloRegisterStateDump(this);
}

void ZemloGame::DoStartGame() {
  KelGame::DoStartGame();
  won = false;
  if (tipManager) tipManager->HideTip();
}

void ZemloGame::DoResetGame() { ResetCar(); }

// Only the direct parent is compared, so an object nested deeper below a blocking parent does not
// count.
bool ZemloGame::IsGameElement(const eng::GameObject* go) const {
  if (!go || gameElementParent.empty() || !go->parent()) return false;
  for (const auto& p : gameElementParent)
    if (p.get() == go->parent()) return true;
  return false;
}

bool ZemloGame::isTiping() const { return tipManager && tipManager->isTiping(); }

void ZemloGame::ShowTip() {
  // The cars go back to their start before the stored steps are shown, which also clears the move
  // count and the history.
  ResetCar();
  if (tipManager && curCp) tipManager->ShowTips(curCp->steps);
}

void ZemloGame::ShowAskedTip() {
  hintAsked = true;
  ShowTip();
}

void ZemloGame::RecordMove(Car* car, glm::vec3 fromCell, glm::vec3 toCell) {
  ++moves;
  // A move without a car still counts but cannot be taken back, so moves may be larger than the
  // history is long.
  if (car) history.push_back({eng::Ref<Car>(car), fromCell, toCell});
}

std::vector<SolveData> ZemloGame::Moves() const {
  std::vector<SolveData> out;
  if (!curCp || !CarManager::exists()) return out;
  const CarManager& cars = CarManager::inst();
  // The history holds cars and not indices, so each car is looked up among the level's cars; one
  // that is not found is left out. Targets are rounded rather than cut off, so 2.9999 gives 3.
  for (const MoveRecord& m : history) {
    for (int i = 0; i < static_cast<int>(curCp->list.size()); ++i) {
      if (cars.GetGameCarByIndex(i) != m.car.get()) continue;
      out.push_back({i, static_cast<int>(std::lround(m.to.x)), static_cast<int>(std::lround(m.to.y))});
      break;
    }
  }
  return out;
}

int ZemloGame::Par() const { return LevelScore::Par(curCp); }

bool ZemloGame::CanUndo() const {
  return status == GameStatus::Gaming && !won && !history.empty() && !dragingCar && !isTiping();
}

bool ZemloGame::Undo() {
  if (!CanUndo()) return false;
  // Copied, because pop_back destroys the entry a reference would point to.
  const MoveRecord last = history.back();
  history.pop_back();
  if (moves > 0) --moves;
  // An inactive car is not moved, but its move is still taken off the count and the history.
  if (Car* car = last.car.get(); car && car->gameObject()->activeInHierarchy()) car->SlideTo(last.from);
  return true;
}

void ZemloGame::Win() {
  // Set before Over, so that code run by Over already sees the level as won.
  won = true;
  Over();
}

void ZemloGame::ResetCar() {
  moves = 0;
  history.clear();
  if (resetCar) resetCar();
  else SpawnCars();
}

void ZemloGame::SpawnCars() {
  if (curCp) CarManager::inst().SpawnLevel(*curCp);
  else CarManager::inst().ReturnPools();
}

// Needs gridManager to be set, which Init checks. For example, with a unit of 100, a side of 6 and
// the corner cells centred at (-250, 250) and (250, -250), lb becomes (-250, -250) and tr (250,
// 250). The board's edges lie half a cell further out at 300, the left wall is centred at x =
// -350, and the span is 600 + 200 = 800.
void ZemloGame::FitBounds() {
  GridManager* g = gridManager.get();
  const float u = g->unitSize;
  const int side = g->whSize;
  // The anchor centre of any car stays on the centres of the board's cells.
  const glm::vec3 topLeft = g->DataToDisplayPos({0, 0, 0});
  const glm::vec3 bottomRight = g->DataToDisplayPos({static_cast<float>(side - 1), static_cast<float>(side - 1), 0});
  // Cell rows count downwards while display y grows upwards, so the lower-left corner takes x from
  // the first cell and y from the last.
  if (lb) lb->SetLocalPosition({topLeft.x, bottomRight.y, 0});
  if (tr) tr->SetLocalPosition({bottomRight.x, topLeft.y, 0});
  if (!boardBlockers) return;
  // Walls a cell thick just outside the cells, long enough to close the corners.
  const float left = topLeft.x - 0.5f * u;
  const float right = bottomRight.x + 0.5f * u;
  const float top = topLeft.y + 0.5f * u;
  const float bottom = bottomRight.y - 0.5f * u;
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
      // The transform alone places the wall; an offset left on the collider would shift it.
      box->SetOffset({0, 0});
      box->SetSize(w.size);
    }
  }
}
