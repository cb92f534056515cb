/*
 * Keeps the rules' side of a level being played: the board, the moves made, the moves undone and
 * whether it was won. Rest and Redo apply a slide and pass through Made, which records it, reports
 * it and then tests for the win; Undo moves the last entry over to the redo list. After a failed
 * Start there is no board, and moves are refused.
 */
#include "game/puzzle/LevelInPlay.h"

namespace {
// A car's index and a cell of a board of at most 6 x 6 cells: each fits a step's byte.
SolveData StepTo(int car, Cell cell) {
  return SolveData{static_cast<std::int8_t>(car), static_cast<std::int8_t>(cell.x), static_cast<std::int8_t>(cell.y)};
}

// The next cell along a car's line.
Cell Along(Cell c, bool horizontal, int by) { return horizontal ? Cell{c.x + by, c.y} : Cell{c.x, c.y + by}; }
}  // namespace

bool LevelInPlay::Start(const CarDataList& level, std::string* error) {
  Clear();
  board_ = LevelBoard::Make(level, error);
  return board_.has_value();
}

void LevelInPlay::Clear() {
  board_.reset();
  moves_.clear();
  redo_.clear();
  won_ = false;
}

std::optional<Cell> LevelInPlay::Anchor(int car) const {
  if (!board_ || car < 0 || car >= board_->carCount()) return std::nullopt;
  return board_->Anchor(car);
}

std::optional<LevelInPlay::Run> LevelInPlay::FreeRun(int car) const {
  const std::optional<Cell> at = Anchor(car);
  if (!at) return std::nullopt;
  const bool horizontal = board_->run(car).horizontal;
  // Both ends start at the car's own cell and widen until the first refused slide. From x 2, with
  // 1 and 0 accepted, low ends at 0; with 1 refused it stays 2.
  Run run{*at, *at};
  for (Cell c = Along(*at, horizontal, -1); board_->CheckSlide(StepTo(car, c)) == SlideResult::Ok;
       c = Along(c, horizontal, -1))
    run.low = c;
  for (Cell c = Along(*at, horizontal, 1); board_->CheckSlide(StepTo(car, c)) == SlideResult::Ok;
       c = Along(c, horizontal, 1))
    run.high = c;
  return run;
}

SlideResult LevelInPlay::Rest(int car, Cell cell) {
  const std::optional<Cell> from = Anchor(car);
  if (!from) return SlideResult::NoSuchCar;
  if (*from == cell) return SlideResult::NotMoving;
  const SlideResult result = board_->Apply(StepTo(car, cell));
  if (result != SlideResult::Ok) return result;
  // A new move makes the undone ones unreachable; Redo calls Made directly, so its remaining
  // entries survive.
  redo_.clear();
  Made({car, *from, cell});
  return result;
}

std::optional<LevelInPlay::Move> LevelInPlay::Undo() {
  if (!CanUndo() || !board_) return std::nullopt;
  const Move last = moves_.back();
  // Back along the same free cells it came over: the board stands as the move left it.
  if (board_->Apply(StepTo(last.car, last.from)) != SlideResult::Ok) return std::nullopt;
  moves_.pop_back();
  redo_.push_back(last);
  onMoveUndone.Invoke(last);
  // Listeners got the move as first made; the caller gets it reversed, so `to` is where the car
  // now stands.
  return Move{last.car, last.to, last.from};
}

std::optional<LevelInPlay::Move> LevelInPlay::Redo() {
  if (!CanRedo() || !board_) return std::nullopt;
  const Move next = redo_.back();
  if (board_->Apply(StepTo(next.car, next.to)) != SlideResult::Ok) return std::nullopt;
  redo_.pop_back();
  Made(next);
  return next;
}

void LevelInPlay::Made(const Move& m) {
  moves_.push_back(m);
  onMoveMade.Invoke(m);
  if (board_->IsWon()) Win();
}

void LevelInPlay::Win() {
  // Undo leaves won_ set, so reaching the exit again raises onWon no second time until Clear.
  if (won_) return;
  won_ = true;
  onWon.Invoke();
}
