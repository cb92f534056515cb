/*
 * Turns a checked board into the tables that the search's bit tests run on, and packed states back
 * into cars on cells. Make fills in, per car, the cell masks at each offset, the packed start and
 * the winning offsets; StepTo and LevelAt read those same tables to undo the packing.
 */
#include "game/puzzle/model/SlideGraph.h"

std::optional<SlideGraph> SlideGraph::Make(const LevelBoard& board, std::string* error) {
  // Checked before anything is filled in: the per-car arrays have kMaxCars entries, and 21 fields
  // of 3 bits take 63 of the state's 64 bits.
  if (board.carCount() > kMaxCars) {
    if (error) *error = "a level of more than " + std::to_string(kMaxCars) + " cars is beyond the solver";
    return std::nullopt;
  }
  SlideGraph g;
  g.wh_ = board.wh();
  g.n_ = board.carCount();
  g.base_.wh = board.wh();
  g.lineMask_ = (std::uint64_t{1} << g.wh_) - 1;
  const Cell exit = LevelRules::ExitCell(board.wh());
  for (int i = 0; i < g.n_; ++i) {
    const CarRun& run = board.run(i);
    const CarData& car = board.car(i);
    g.base_.list.push_back(car);
    g.horizontal_[i] = run.horizontal;
    g.cross_[i] = run.horizontal ? run.topLeft.y : run.topLeft.x;
    g.maxOffset_[i] = g.wh_ - run.size;
    g.size_[i] = run.size;
    // On a board of side 6, a horizontal car in row 2 has its line at bit 12 of the row word, and
    // a vertical car in column 2 at bit 12 of the column word.
    g.lineShift_[i] = g.cross_[i] * g.wh_;
    for (int p = 0; p <= g.maxOffset_[i]; ++p) {
      std::uint64_t mask = 0;
      std::uint64_t columnMask = 0;
      for (int k = 0; k < run.size; ++k) {
        const int x = run.horizontal ? p + k : g.cross_[i];
        const int y = run.horizontal ? g.cross_[i] : p + k;
        // With side 6, a horizontal car of size 2 in row 2 at offset 3 sets bits 15 and 16 here,
        // and bits 20 and 26 in the column mask.
        mask |= std::uint64_t{1} << (y * g.wh_ + x);
        columnMask |= std::uint64_t{1} << (x * g.wh_ + y);
      }
      g.masks_[i][p] = mask;
      g.columnMasks_[i][p] = columnMask;
    }
    const int offset = run.horizontal ? run.topLeft.x : run.topLeft.y;
    g.start_ |= State(offset) << (3 * i);
    // A main car that cannot reach the exit along its line gets no entry, so IsGoal never holds
    // through it.
    if (LevelRules::IsMainCar(car)) {
      // The one offset, if any, that puts this car's anchor on the exit.
      for (int p = 0; p <= g.maxOffset_[i]; ++p) {
        const Cell topLeft = run.horizontal ? Cell{p, g.cross_[i]} : Cell{g.cross_[i], p};
        if (LevelRules::AnchorFromTopLeft(topLeft, run.size, car.dir) == exit) {
          g.mainCars_[g.mainCount_] = i;
          g.goalOffset_[g.mainCount_] = p;
          ++g.mainCount_;
          break;
        }
      }
    }
  }
  if (error) error->clear();
  return g;
}

SolveData SlideGraph::StepTo(int car, int offset) const {
  const CarData& c = base_.list[static_cast<std::size_t>(car)];
  const Cell topLeft = horizontal_[car] ? Cell{offset, cross_[car]} : Cell{cross_[car], offset};
  const Cell anchor = LevelRules::AnchorFromTopLeft(topLeft, c.size, c.dir);
  return SolveData{static_cast<std::int8_t>(car), static_cast<std::int8_t>(anchor.x), static_cast<std::int8_t>(anchor.y)};
}

CarDataList SlideGraph::LevelAt(State s) const {
  CarDataList level = base_;
  for (int i = 0; i < n_; ++i) {
    // StepTo gives the anchor cell, which is the form `pos` takes in a level.
    const SolveData at = StepTo(i, Offset(s, i));
    level.list[static_cast<std::size_t>(i)].pos = {static_cast<float>(at.targetX), static_cast<float>(at.targetY)};
  }
  return level;
}
