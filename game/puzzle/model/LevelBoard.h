#pragma once
// A level laid out on its board: which car stands on which cell, whether a move is a legal
// slide, and whether the main car has reached the exit. Used to check stored solutions and as the
// starting point of the solver; plain data, no engine.
#include <optional>
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelRules.h"

// What blocking needs to know of a car: the straight run of cells it covers.
struct CarRun {
  Cell topLeft;  // leftmost cell of a horizontal car, topmost of a vertical one
  int size = 2;
  bool horizontal = true;
};

// Something that keeps a level's cars from standing on the board.
struct CarProblem {
  enum class Kind {
    Size,       // size other than 2 or 3
    Direction,  // dir outside 0..3
    Position,   // anchor not on whole cell numbers
    Outside,    // a cell off the board
    Overlap,    // a cell shared with another car
  };
  Kind kind = Kind::Size;
  int car = 0;     // index in the level's list
  int other = -1;  // the other car of an overlap
  Cell cell;       // the offending cell, where there is one
  std::string text;
};

enum class SlideResult {
  Ok,
  NoSuchCar,  // the index names no car of the level
  NotMoving,  // the target is where the car already is
  OffAxis,    // the target is not on the car's own row (horizontal) or column (vertical)
  OffBoard,   // the car would leave the board
  Blocked,    // another car stands on the way or on the target
};

class LevelBoard {
 public:
  static constexpr int kMaxSide = LevelRules::kMaxSide;

  // Every problem of the level's cars, in list order; empty when all of them stand on the board
  // without overlapping. The board side itself is not judged here.
  static std::vector<CarProblem> CheckCars(const CarDataList& level);
  // The board of a level, or none (with the first problem in `error`) when its side is not one
  // the game shows (LevelRules::IsShownSide) or a car has a problem.
  static std::optional<LevelBoard> Make(const CarDataList& level, std::string* error);
  // The problem text of a side the game does not show.
  static std::string SideProblem(int wh);

  int wh() const { return wh_; }
  int carCount() const { return static_cast<int>(cars_.size()); }
  // The record of a car with `pos` at its current anchor.
  const CarData& car(int index) const { return cars_[static_cast<std::size_t>(index)]; }
  const CarRun& run(int index) const { return runs_[static_cast<std::size_t>(index)]; }
  Cell Anchor(int index) const;
  // The car on a cell, or -1 for an empty cell or one off the board.
  int At(Cell cell) const;

  // Whether sliding car `step.index` until its anchor is on the target is one legal move: along
  // the car's axis, over free cells only, staying on the board. `blocker` receives the first car
  // in the way when the result is Blocked.
  SlideResult CheckSlide(const SolveData& step, int* blocker = nullptr) const;
  // Plays the move when it is legal; returns the check's answer.
  SlideResult Apply(const SolveData& step);
  // A main car has its anchor on the exit cell.
  bool IsWon() const;

  static const char* Describe(SlideResult result);

 private:
  int wh_ = 0;
  std::vector<CarData> cars_;
  std::vector<CarRun> runs_;
  std::vector<int> cells_;  // wh * wh, car index or -1, row by row from the top
};
