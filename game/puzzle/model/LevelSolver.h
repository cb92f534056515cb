#pragma once
// Finds the fewest moves that bring a level's main car onto the exit cell, by breadth-first search
// over board states (a move slides one car any number of free cells along its axis).
#include <cstdint>
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"

struct SolveResult {
  int moves = -1;            // fewest moves; -1 when the level cannot be solved
  std::uint64_t states = 0;  // distinct board states the search reached
  std::vector<SolveData> steps;  // one shortest solution, in the stored-solution form
  std::string error;         // why the level was not searched at all (a bad board), else empty

  bool solved() const { return moves >= 0; }
};

struct SolveOptions {
  // The search gives up (moves -1, error set) past this many states; a 6x6 board stays far below.
  std::uint64_t maxStates = 8'000'000;
};

class LevelSolver {
 public:
  // Ignores the level's stored steps. A level whose cars do not stand on the board (outside,
  // overlapping, bad size or direction) gets an error and is not searched.
  static SolveResult Solve(const CarDataList& level, const SolveOptions& options = {});
};
