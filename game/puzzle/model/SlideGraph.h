#pragma once
// The moves of a level as a graph over packed board states. A state keeps, for every car, how far
// along its own axis its leftmost or topmost cell stands (3 bits a car); the cross coordinate of a
// car never changes, so it lives in the graph, not in the state. One move slides one car any
// number of free cells along its axis. Moves are reversible, so the graph is undirected.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelBoard.h"

class SlideGraph {
 public:
  using State = std::uint64_t;
  static constexpr int kMaxCars = 21;  // 21 cars x 3 bits; the top bit stays clear

  // The graph of a board, or none (with `error`) when it has more than kMaxCars cars.
  static std::optional<SlideGraph> Make(const LevelBoard& board, std::string* error);

  State start() const { return start_; }
  int carCount() const { return n_; }
  int wh() const { return wh_; }
  // Offset of a car along its axis in a state.
  static int Offset(State s, int car) { return static_cast<int>((s >> (3 * car)) & 7u); }
  // A main car has its anchor on the exit cell.
  bool IsGoal(State s) const {
    for (int k = 0; k < mainCount_; ++k) {
      if (Offset(s, mainCars_[k]) == goalOffset_[k]) return true;
    }
    return false;
  }

  // Calls f(State next, int car, int offset) for every move from `s`, leaving out the moves of
  // car `skip` (a search need not move the car it has just moved: two slides make one).
  template <class F>
  void ForEachMove(State s, F&& f, int skip = -1) const {
    std::uint64_t occupied = 0;
    int offset[kMaxCars];
    for (int i = 0; i < n_; ++i) {
      offset[i] = Offset(s, i);
      occupied |= masks_[i][offset[i]];
    }
    for (int i = 0; i < n_; ++i) {
      if (i == skip) continue;
      const std::uint64_t others = occupied & ~masks_[i][offset[i]];
      const State rest = s & ~(State{7} << (3 * i));
      for (int p = offset[i] - 1; p >= 0 && !(masks_[i][p] & others); --p) {
        f(rest | (State(p) << (3 * i)), i, p);
      }
      for (int p = offset[i] + 1; p <= maxOffset_[i] && !(masks_[i][p] & others); ++p) {
        f(rest | (State(p) << (3 * i)), i, p);
      }
    }
  }

  // Calls f(State) for every won board of this graph's cars: a main car on the exit and every
  // other car anywhere along its line where it overlaps none. A board with two main cars on the
  // exit comes once per such car.
  template <class F>
  void ForEachWon(F&& f) const {
    for (int k = 0; k < mainCount_; ++k) {
      const int main = mainCars_[k];
      const State fixed = State(goalOffset_[k]) << (3 * main);
      PlaceFrom(0, main, fixed, masks_[main][goalOffset_[k]], f);
    }
  }

  // The move that puts `car` at `offset`, as a stored solution step (anchor cell).
  SolveData StepTo(int car, int offset) const;
  // The level's cars standing as in `s` (same order, looks and facings), without steps.
  CarDataList LevelAt(State s) const;

 private:
  template <class F>
  void PlaceFrom(int car, int skip, State s, std::uint64_t occupied, F& f) const {
    if (car == n_) {
      f(s);
      return;
    }
    if (car == skip) {
      PlaceFrom(car + 1, skip, s, occupied, f);
      return;
    }
    for (int p = 0; p <= maxOffset_[car]; ++p) {
      if (masks_[car][p] & occupied) continue;
      PlaceFrom(car + 1, skip, s | (State(p) << (3 * car)), occupied | masks_[car][p], f);
    }
  }

  int wh_ = 0;
  int n_ = 0;
  State start_ = 0;
  CarDataList base_;
  std::array<std::array<std::uint64_t, 8>, kMaxCars> masks_{};  // cells of car i at offset p
  std::array<int, kMaxCars> maxOffset_{};
  std::array<bool, kMaxCars> horizontal_{};
  std::array<int, kMaxCars> cross_{};  // the row of a horizontal car, the column of a vertical one
  std::array<int, kMaxCars> mainCars_{};
  std::array<int, kMaxCars> goalOffset_{};
  int mainCount_ = 0;
};
