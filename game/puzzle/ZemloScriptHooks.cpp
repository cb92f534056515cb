/*
 * Lets a script play the puzzle and read its state. ZemloDragCarPath turns a car index and a cell
 * into a drag on screen, ZemloPlayAction passes undo and redo to the game last given to
 * ZemloRegisterStateDump, and the register functions hand GameStateDump one function for each key.
 * Those functions read the live objects when called, so they hold a Ref to the game instead of a
 * bare pointer and test it each time, giving a plain fallback such as -1, 0 or an empty list.
 */
#include "game/puzzle/ZemloScriptHooks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/LevelScore.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/shell/GameStateDump.h"

namespace {

const char* StatusName(KelGame::GameStatus s) {
  switch (s) {
    case KelGame::GameStatus::UnStart: return "UnStart";
    case KelGame::GameStatus::Gaming: return "Gaming";
    case KelGame::GameStatus::Stop: return "Stop";
    case KelGame::GameStatus::Over: return "Over";
  }
  // Reached only by a value outside the cases above; a new status needs its own case.
  return "?";
}

// The cell a car stands on now; between cells (mid-drag) the nearest one.
glm::vec3 CellOf(const Car& car, const GridManager& grid) {
  return grid.AmendDataPos(car.transform()->localPosition());
}

// The game the script's play actions go to.
eng::Ref<ZemloGame>& PlayedGame() {
  static eng::Ref<ZemloGame> game;
  // Being static, this runs once, on the first call, so one reset is registered however often the
  // game is asked for. The reset must not run during the registration: it calls PlayedGame() and
  // would enter this initialisation again.
  static const bool reset = [] {
    eng::RegisterProcessReset([] { PlayedGame() = nullptr; });
    return true;
  }();
  (void)reset;
  return game;
}

}  // namespace

std::optional<eng::ScriptPlayer::DragPath> ZemloDragCarPath(int index, int cellX, int cellY) {
  const std::string what = "drag-car " + std::to_string(index) + ": ";
  Car* car = CarManager::exists() ? CarManager::inst().GetGameCarByIndex(index) : nullptr;
  if (car == nullptr || !car->gameObject()->activeInHierarchy()) {
    eng::Log::Error(what + "the level has no car with that index");
    return std::nullopt;
  }
  GridManager* grid = car->tGame ? car->tGame->gridManager.get() : nullptr;
  eng::Transform* parent = car->transform()->parent();
  eng::Canvas* canvas = eng::Canvas::RootOf(car->gameObject());
  if (grid == nullptr || grid->whSize < 1 || parent == nullptr || canvas == nullptr) {
    eng::Log::Error(what + "the car is not on a board on screen");
    return std::nullopt;
  }
  // The cell is not checked against the board or the car's direction, so a path comes back even
  // for a cell the car cannot reach.
  const glm::vec3 target = grid->DataToDisplayPos({static_cast<float>(cellX), static_cast<float>(cellY), 0});
  eng::ScriptPlayer::DragPath path;
  path.from = canvas->WorldToScreenPoint(car->transform()->position());
  // The target is in the local space of the cars' parent and needs taking to world space first;
  // the car's position() is there already.
  path.to = canvas->WorldToScreenPoint(parent->TransformPoint(target));
  return path;
}

bool ZemloPlayAction(const std::string& action) {
  ZemloGame* game = PlayedGame().get();
  // False covers both no game and a refused step, such as undo with no moves made; only an unknown
  // action is logged.
  if (action == "undo") return game && game->Undo();
  if (action == "redo") return game && game->Redo();
  eng::Log::Error("play: no action " + action + " (undo, redo)");
  return false;
}

void ZemloRegisterStateDump(ZemloGame* game) {
  eng::Ref<ZemloGame> g(game);
  // A later registration takes over: play actions then go to the newer game.
  PlayedGame() = g;
  // A board played through InitBoard also gives -1 here; "side" tells the two apart, being 0 when
  // no level is loaded.
  GameStateDump::Set("level", [g](nlohmann::json& v) { v = g && g->curCp ? g->curCpIndex : -1; });
  GameStateDump::Set("side", [g](nlohmann::json& v) { v = g && g->curCp ? g->curCp->wh : 0; });
  GameStateDump::Set("status", [g](nlohmann::json& v) { v = g ? StatusName(g->status) : "none"; });
  GameStateDump::Set("moves", [g](nlohmann::json& v) { v = g ? g->MoveCount() : 0; });
  GameStateDump::Set("won", [g](nlohmann::json& v) { v = g && g->IsWon(); });
  GameStateDump::Set("par", [g](nlohmann::json& v) { v = g && g->curCp ? g->Par() : 0; });
  GameStateDump::Set("best", [g](nlohmann::json& v) {
    v = g && g->curCp && ModelManager::exists() ? ModelManager::inst().GetBest(g->curCpIndex) : 0;
  });
  GameStateDump::Set("canUndo", [g](nlohmann::json& v) { v = g && g->CanUndo(); });
  GameStateDump::Set("canRedo", [g](nlohmann::json& v) { v = g && g->CanRedo(); });
  GameStateDump::Set("hint", [g](nlohmann::json& v) { v = g && g->isTiping(); });
  // The move the hint shows (car index and target cell), null without one; the moves to the goal
  // along it; whether a paid hint is open for the level and whether the attempt is capped.
  GameStateDump::Set("hintStep", [g](nlohmann::json& v) {
    const SolveData* step = g && g->tipManager ? g->tipManager->StepOnShow() : nullptr;
    v = step ? nlohmann::json::array({step->index, step->targetX, step->targetY}) : nlohmann::json();
  });
  GameStateDump::Set("hintLeft", [g](nlohmann::json& v) { v = g && g->tipManager ? g->tipManager->MovesLeft() : -1; });
  GameStateDump::Set("hintKept", [g](nlohmann::json& v) { v = g && g->HintKept(); });
  GameStateDump::Set("hintCapped", [g](nlohmann::json& v) { v = g && g->HintAsked(); });
  // Where the board's cells are on screen, in script pixels: the centre of cell (0, 0) and the
  // distance from one cell centre to the next.
  GameStateDump::Set("board", [g](nlohmann::json& v) {
    // Set before the checks, so that a board not on screen reads as an empty object and not as
    // null.
    v = nlohmann::json::object();
    GridManager* grid = g ? g->gridManager.get() : nullptr;
    eng::Transform* cars = g && g->tempTf ? g->tempTf->parent() : nullptr;
    const eng::Canvas* canvas = grid ? eng::Canvas::RootOf(grid->gameObject()) : nullptr;
    if (!grid || !cars || !canvas || !g->curCp) return;
    // Canvas points count y from the bottom and script pixels from the top: on a screen 1280 high,
    // a y of 900 becomes 380.
    const float h = static_cast<float>(eng::Input::screenHeight());
    const glm::vec2 a = canvas->WorldToScreenPoint(cars->TransformPoint(grid->DataToDisplayPos({0, 0, 0})));
    // The next cell along x serves only to measure the spacing: centres at (100, 900) and (180,
    // 900) give a cell of 80.
    const glm::vec2 b = canvas->WorldToScreenPoint(cars->TransformPoint(grid->DataToDisplayPos({1, 0, 0})));
    v["cellX"] = a.x;
    v["cellY"] = h - a.y;
    v["cell"] = glm::length(b - a);
  });
  // Every counted move since the cars were last put at their start: car index and target cell.
  GameStateDump::Set("moveList", [g](nlohmann::json& v) {
    v = nlohmann::json::array();
    if (!g) return;
    // Each move becomes an array of three numbers: [2, 4, 1] is car 2 sent to cell (4, 1).
    for (const SolveData& m : g->Moves()) v.push_back({m.index, m.targetX, m.targetY});
  });
  GameStateDump::Set("cars", [g](nlohmann::json& v) {
    v = nlohmann::json::array();
    if (!g || !g->curCp || !g->gridManager || !CarManager::exists()) return;
    const CarManager& cars = CarManager::inst();
    const float screenHeight = static_cast<float>(eng::Input::screenHeight());
    for (int i = 0; i < static_cast<int>(g->curCp->list.size()); ++i) {
      const Car* car = cars.GetGameCarByIndex(i);
      // A car not spawned is left out, so a place in this list need not match the car's number; go
      // by "index".
      if (car == nullptr) continue;
      const glm::vec3 cell = CellOf(*car, *g->gridManager);
      // Where a finger finds the car's anchor cell, in script pixels (from the top-left).
      glm::vec2 screen{0, 0};
      if (const eng::Canvas* canvas = eng::Canvas::RootOf(car->gameObject())) {
        screen = canvas->WorldToScreenPoint(car->transform()->position());
        screen.y = screenHeight - screen.y;
      }
      // How far the car stands off that cell's centre, in cells: zero for a car at rest.
      const glm::vec3 centre = g->gridManager->DataToDisplayPos(cell);
      const glm::vec3 local = car->transform()->localPosition();
      // The fallback keeps the division below from dividing by zero on a grid without a cell size.
      const float u = g->gridManager->unitSize > 0 ? g->gridManager->unitSize : 1.0f;
      // The larger of the two axes counts: with cells of 100, a car 30 to the right of the centre
      // and level with it gives 0.3.
      const float off = std::max(std::fabs(local.x - centre.x), std::fabs(local.y - centre.y)) / u;
      v.push_back({{"index", i},
                   {"size", car->size},
                   {"id", car->id},
                   {"dir", static_cast<int>(car->dir)},
                   {"x", static_cast<int>(std::lround(cell.x))},
                   {"y", static_cast<int>(std::lround(cell.y))},
                   {"screenX", std::lround(screen.x)},
                   {"screenY", std::lround(screen.y)},
                   {"offCell", off}});
    }
  });
}

void ZemloRegisterProgressDump() {
  // Every level of the catalogue, played or not.
  GameStateDump::Set("stars", [](nlohmann::json& v) {
    v = nlohmann::json::array();
    if (!ModelManager::exists()) return;
    const ModelManager& m = ModelManager::inst();
    // Pushed in catalogue order, so the place in the array is the level's index.
    for (int i = 0; i < static_cast<int>(m.Levels().size()); ++i) v.push_back(m.GetStars(i));
  });
}

void ZemloRegisterDailyDump() {
  GameStateDump::Set("daily", [](nlohmann::json& v) {
    const DailyPuzzle& d = DailyPuzzle::inst();
    // Asked for once, so that the date, board, par and streak belong to the same day even when
    // midnight passes meanwhile.
    const int today = DailyPuzzle::Today();
    v = {{"date", DailyPool::FormatDay(today)},
         {"board", d.BoardIndexOf(today)},
         {"par", LevelScore::Par(d.BoardOf(today))},
         {"poolSize", d.PoolSize()},
         {"streak", d.StreakOn(today)},
         {"solvedToday", d.SolvedOn(today)}};
  });
}
