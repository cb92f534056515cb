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
    const Occupancy board(*this, s);
    for (int i = 0; i < n_; ++i) {
      if (i == skip) continue;
      const int p = board.offset[i];
      const State rest = s & ~(State{7} << (3 * i));
      int lowest = 0;
      int free = 0;
      board.FreeRun(*this, i, lowest, free);
      for (int q = p - 1; q >= lowest; --q) f(rest | (State(q) << (3 * i)), i, q);
      for (int q = p + 1; q <= p + free; ++q) f(rest | (State(q) << (3 * i)), i, q);
    }
  }

  // Room Moves needs: every move of every car, and the spare words it writes past the last one.
  static constexpr int kMovesRoom = kMaxCars * 2 * (LevelRules::kMaxSide - 2) + 1;
  // The boards one move from `s`, in the order ForEachMove gives them, written to `out` (room
  // for kMovesRoom); returns how many. Made without a branch per move: each car writes the
  // longest runs it could have and the count moves on by the runs it has.
  int Moves(State s, State* out) const {
    const Occupancy board(*this, s);
    constexpr int kRun = LevelRules::kMaxSide - 2;  // the most cells a car can slide one way
    int count = 0;
    for (int i = 0; i < n_; ++i) {
      const int p = board.offset[i];
      int lowest = 0;
      int free = 0;
      board.FreeRun(*this, i, lowest, free);
      // A slide by k cells adds or takes k from the car's field, which never overflows it.
      const State unit = State{1} << (3 * i);
      for (int k = 1; k <= kRun; ++k) out[count + k - 1] = s - unit * static_cast<State>(k);
      count += p - lowest;
      for (int k = 1; k <= kRun; ++k) out[count + k - 1] = s + unit * static_cast<State>(k);
      count += free;
    }
    return count;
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
  // A board as two words of occupied cells, one row by row and one column by column, so that the
  // line a car slides along is a few bits of one word and the free run on either side of the car
  // is one bit search, not a test per cell.
  struct Occupancy {
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
    int offset[kMaxCars];
    Occupancy(const SlideGraph& g, State s) {
      for (int i = 0; i < g.n_; ++i) {
        offset[i] = Offset(s, i);
        rows |= g.masks_[i][offset[i]];
        columns |= g.columnMasks_[i][offset[i]];
      }
    }
    // Where car i can slide: down to `lowest` (just past the nearest taken cell before it), and up
    // by `free` cells (the free cells after its far end, up to the edge of the board).
    void FreeRun(const SlideGraph& g, int i, int& lowest, int& free) const {
      const int p = offset[i];
      const unsigned line =
          static_cast<unsigned>(((g.horizontal_[i] ? rows : columns) >> g.lineShift_[i]) & g.lineMask_);
      const unsigned before = line & ((1u << p) - 1u);
      lowest = before ? 32 - __builtin_clz(before) : 0;
      const int end = p + g.size_[i];
      free = __builtin_ctz((line >> end) | (1u << (g.wh_ - end)));
    }
  };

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
  std::array<std::array<std::uint64_t, 8>, kMaxCars> masks_{};        // cells of car i at offset p, bit y * wh + x
  std::array<std::array<std::uint64_t, 8>, kMaxCars> columnMasks_{};  // the same cells, bit x * wh + y
  std::array<int, kMaxCars> lineShift_{};  // where car i's line starts in its word (rows or columns)
  std::array<int, kMaxCars> size_{};
  std::uint64_t lineMask_ = 0;  // the bits of one line
  std::array<int, kMaxCars> maxOffset_{};
  std::array<bool, kMaxCars> horizontal_{};
  std::array<int, kMaxCars> cross_{};  // the row of a horizontal car, the column of a vertical one
  std::array<int, kMaxCars> mainCars_{};
  std::array<int, kMaxCars> goalOffset_{};
  int mainCount_ = 0;
};
