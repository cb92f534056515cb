/*
 * Checks how a level's cars stand and which slides are legal. CheckCars judges a raw level, and
 * Make builds a board only when it finds no problem, so the other methods can rely on valid sizes,
 * directions and whole anchors. A board holds the car records, their runs and a grid of car
 * indexes; CheckSlide reads them, and Apply updates all three together so that they keep agreeing.
 */
#include "game/puzzle/model/LevelBoard.h"

#include <cmath>

namespace {

std::string CellText(Cell c) { return LevelRules::CellText(c.x, c.y); }

std::string CarName(int index, const CarData& car) {
  return "car " + std::to_string(index) + " (size " + std::to_string(car.size) + ", id " +
         std::to_string(car.id) + ")";
}

// The finite test refuses NaN and infinity, and the bound of a million keeps the later casts to
// int in range.
bool IsWhole(float v) { return std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e6f; }

// The casts drop any fraction, so call this only for a car whose size, direction and whole
// position have been checked.
CarRun RunOf(const CarData& car) {
  CarRun run;
  run.size = car.size;
  run.horizontal = LevelRules::IsHorizontal(car.dir);
  const Cell anchor{static_cast<int>(car.pos.x), static_cast<int>(car.pos.y)};
  run.topLeft = LevelRules::TopLeftFromAnchor(anchor, car.size, car.dir);
  return run;
}

Cell CellOfRun(const CarRun& run, int k) {
  return run.horizontal ? Cell{run.topLeft.x + k, run.topLeft.y} : Cell{run.topLeft.x, run.topLeft.y + k};
}

bool OnBoard(Cell c, int wh) { return c.x >= 0 && c.y >= 0 && c.x < wh && c.y < wh; }

}  // namespace

std::string LevelBoard::SideProblem(int wh) {
  return "board side " + std::to_string(wh) + " is not one the game shows (" + std::to_string(LevelRules::kMinSide) +
         " to " + std::to_string(LevelRules::kMaxSide) + ")";
}

std::vector<CarProblem> LevelBoard::CheckCars(const CarDataList& level) {
  std::vector<CarProblem> problems;
  const int wh = level.wh;
  // Side 0 switches the overlap test off and keeps the owner grid empty. The outside test below
  // still uses wh itself, so on a side of 100 cars are checked for leaving the board but not for
  // overlapping.
  const int side = wh > 0 && wh <= 64 ? wh : 0;  // overlaps are judged on any sane side
  std::vector<int> owner(static_cast<std::size_t>(side * side), -1);
  for (std::size_t i = 0; i < level.list.size(); ++i) {
    const CarData& car = level.list[i];
    const int index = static_cast<int>(i);
    const std::string name = CarName(index, car);
    auto add = [&](CarProblem::Kind kind, std::string text, Cell cell = {}, int other = -1) {
      problems.push_back(CarProblem{kind, index, other, cell, std::move(text)});
    };
    // A bad size, direction or position ends the checks for this car, because RunOf needs all
    // three to be valid.
    if (car.size != 2 && car.size != 3) {
      add(CarProblem::Kind::Size, name + " has size " + std::to_string(car.size) + "; cars are 2 or 3 cells long");
      continue;
    }
    if (!LevelRules::IsValidDir(car.dir)) {
      add(CarProblem::Kind::Direction, name + " has direction " + std::to_string(car.dir) + "; directions are 0 to 3");
      continue;
    }
    if (!IsWhole(car.pos.x) || !IsWhole(car.pos.y)) {
      add(CarProblem::Kind::Position, name + " is anchored between cells at (" + std::to_string(car.pos.x) + ", " +
                                          std::to_string(car.pos.y) + ")");
      continue;
    }
    const CarRun run = RunOf(car);
    bool outside = false;
    // Stops at the first cell off the board, so a car lying wholly outside gives one problem and
    // not one per cell.
    for (int k = 0; k < run.size && !outside; ++k) {
      const Cell c = CellOfRun(run, k);
      if (!OnBoard(c, wh)) {
        add(CarProblem::Kind::Outside, name + " covers " + CellText(c) + ", outside the board of side " +
                                           std::to_string(wh), c);
        outside = true;
      }
    }
    // A car partly outside claims no cells. This keeps the index into `owner` in range and spares
    // later cars an overlap report against it.
    if (outside || side == 0) continue;
    for (int k = 0; k < run.size; ++k) {
      const Cell c = CellOfRun(run, k);
      int& slot = owner[static_cast<std::size_t>(c.y * side + c.x)];
      // The first car keeps the cell. A later car sharing two cells with it adds two problems, one
      // for each cell.
      if (slot >= 0) {
        add(CarProblem::Kind::Overlap, name + " overlaps car " + std::to_string(slot) + " at " + CellText(c), c, slot);
      } else {
        slot = index;
      }
    }
  }
  return problems;
}

std::optional<LevelBoard> LevelBoard::Make(const CarDataList& level, std::string* error) {
  if (!LevelRules::IsShownSide(level.wh)) {
    if (error) *error = SideProblem(level.wh);
    return std::nullopt;
  }
  const std::vector<CarProblem> problems = CheckCars(level);
  if (!problems.empty()) {
    if (error) *error = problems.front().text;
    return std::nullopt;
  }
  LevelBoard board;
  board.wh_ = level.wh;
  board.cars_ = level.list;
  // Cells are stored row by row: on side 6, cell (2, 1) is at 1 * 6 + 2 = 8.
  board.cells_.assign(static_cast<std::size_t>(level.wh * level.wh), -1);
  for (std::size_t i = 0; i < level.list.size(); ++i) {
    board.runs_.push_back(RunOf(level.list[i]));
    for (int k = 0; k < board.runs_.back().size; ++k) {
      const Cell c = CellOfRun(board.runs_.back(), k);
      board.cells_[static_cast<std::size_t>(c.y * level.wh + c.x)] = static_cast<int>(i);
    }
  }
  if (error) error->clear();
  return board;
}

Cell LevelBoard::Anchor(int index) const {
  const CarRun& r = run(index);
  return LevelRules::AnchorFromTopLeft(r.topLeft, r.size, car(index).dir);
}

int LevelBoard::At(Cell cell) const {
  if (!OnBoard(cell, wh_)) return -1;
  return cells_[static_cast<std::size_t>(cell.y * wh_ + cell.x)];
}

SlideResult LevelBoard::CheckSlide(const SolveData& step, int* blocker) const {
  if (blocker) *blocker = -1;
  // The index is tested first because run() and car() read their vectors without a bounds check.
  if (step.index < 0 || step.index >= carCount()) return SlideResult::NoSuchCar;
  const CarRun& r = run(step.index);
  const Cell target{step.targetX, step.targetY};
  const Cell from = Anchor(step.index);
  if (target == from) return SlideResult::NotMoving;
  if (r.horizontal ? target.y != from.y : target.x != from.x) return SlideResult::OffAxis;
  const Cell newTopLeft = LevelRules::TopLeftFromAnchor(target, r.size, car(step.index).dir);
  CarRun moved = r;
  moved.topLeft = newTopLeft;
  // Testing the two end cells is enough, since the cells between them lie on the same line.
  if (!OnBoard(CellOfRun(moved, 0), wh_) || !OnBoard(CellOfRun(moved, r.size - 1), wh_)) return SlideResult::OffBoard;
  // Walk the cells the car sweeps, nearest first, so the first car met is the one reported.
  const int oldStart = r.horizontal ? r.topLeft.x : r.topLeft.y;
  const int newStart = r.horizontal ? newTopLeft.x : newTopLeft.y;
  const int dirSign = newStart > oldStart ? 1 : -1;
  // Only newly entered cells are walked. A car of size 2 on columns 0 and 1 sliding to start at 3
  // has firstAhead 2 and lastAhead 3 + 2 - 1 = 4. Sliding back from 3 to 0, it walks 2, 1, 0.
  const int firstAhead = dirSign > 0 ? oldStart + r.size : oldStart - 1;
  const int lastAhead = dirSign > 0 ? newStart + r.size - 1 : newStart;
  // The end test sits at the bottom so that lastAhead itself is checked too. The loop ends because
  // NotMoving was returned earlier: the start really changes, and firstAhead is never beyond
  // lastAhead.
  for (int v = firstAhead;; v += dirSign) {
    const Cell c = r.horizontal ? Cell{v, r.topLeft.y} : Cell{r.topLeft.x, v};
    const int other = At(c);
    if (other >= 0 && other != step.index) {
      if (blocker) *blocker = other;
      return SlideResult::Blocked;
    }
    if (v == lastAhead) break;
  }
  return SlideResult::Ok;
}

SlideResult LevelBoard::Apply(const SolveData& step) {
  const SlideResult result = CheckSlide(step);
  if (result != SlideResult::Ok) return result;
  CarRun& r = runs_[static_cast<std::size_t>(step.index)];
  CarData& c = cars_[static_cast<std::size_t>(step.index)];
  // Clear all old cells before writing new ones. A car of size 3 moving by one keeps two of its
  // cells, and clearing afterwards would wipe them.
  for (int k = 0; k < r.size; ++k) {
    const Cell cell = CellOfRun(r, k);
    cells_[static_cast<std::size_t>(cell.y * wh_ + cell.x)] = -1;
  }
  // The run must change between the two loops, since CellOfRun derives the cells from topLeft.
  r.topLeft = LevelRules::TopLeftFromAnchor({step.targetX, step.targetY}, r.size, c.dir);
  for (int k = 0; k < r.size; ++k) {
    const Cell cell = CellOfRun(r, k);
    cells_[static_cast<std::size_t>(cell.y * wh_ + cell.x)] = step.index;
  }
  c.pos = {static_cast<float>(step.targetX), static_cast<float>(step.targetY)};
  return SlideResult::Ok;
}

bool LevelBoard::IsWon() const {
  const Cell exit = LevelRules::ExitCell(wh_);
  for (int i = 0; i < carCount(); ++i) {
    // The anchor alone is compared with the exit, so a main car that merely covers the exit cell
    // with another part does not count.
    if (LevelRules::IsMainCar(car(i)) && Anchor(i) == exit) return true;
  }
  return false;
}

const char* LevelBoard::Describe(SlideResult result) {
  switch (result) {
    case SlideResult::Ok: return "a legal slide";
    case SlideResult::NoSuchCar: return "names a car the level does not have";
    case SlideResult::NotMoving: return "does not move the car";
    case SlideResult::OffAxis: return "moves the car off its axis";
    case SlideResult::OffBoard: return "moves the car off the board";
    case SlideResult::Blocked: return "passes through another car";
  }
  return "unknown";
}
