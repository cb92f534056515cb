#include "game/puzzle/model/LevelSolver.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/SlideGraph.h"
#include "game/puzzle/model/StateTable.h"

namespace {

// The states one thread's searches reach, kept from search to search so that a search allocates
// nothing once they have grown to its size: the states in breadth-first order (the list is its
// own queue), how each was reached (the index of the state it was reached from), and a flat
// table of the states seen, state + 1 a slot, 0 for a free one. Each search takes its states out
// of the table again when it ends, so the next starts with an empty table without clearing it.
struct Search {
  std::vector<SlideGraph::State> states;
  std::vector<std::uint32_t> parents;
  std::vector<SlideGraph::State> table;
  std::size_t mask = 0;
  int shift = 64;

  void Use(std::size_t capacity) {
    table.assign(capacity, 0);
    mask = capacity - 1;
    shift = 64 - std::countr_zero(capacity);
  }
  // Fibonacci hashing: the top bits of the product depend on every bit of the state.
  std::size_t Home(SlideGraph::State s) const {
    const std::size_t slot = static_cast<std::size_t>((s * 0x9e3779b97f4a7c15ull) >> shift);
    __builtin_prefetch(table.data() + slot);
    return slot;
  }
  // True when `s` was not seen before (it is then in the table); `slot` is its Home.
  bool Insert(SlideGraph::State s, std::size_t slot) {
    for (SlideGraph::State k; (k = table[slot]) != 0; slot = (slot + 1) & mask) {
      if (k == s + 1) return false;
    }
    table[slot] = s + 1;
    return true;
  }
  // Twice the room, every state seen filed again.
  void Grow() {
    Use(table.size() * 2);
    for (SlideGraph::State s : states) {
      std::size_t slot = Home(s);
      while (table[slot] != 0) slot = (slot + 1) & mask;
      table[slot] = s + 1;
    }
  }
  // Takes this search's states out of the table, newest first, so that each is still where
  // probing from its home finds it; a table grown large for one search is let go.
  void Empty() {
    constexpr std::size_t kKeep = std::size_t{1} << 17;  // 1 MB of table, 128 K states
    if (table.size() > kKeep) {
      Use(std::size_t{1} << 15);
      states = {};
      parents = {};
      return;
    }
    if (states.size() > table.size() / 8) {
      std::fill(table.begin(), table.end(), 0);
    } else {
      for (std::size_t i = states.size(); i-- > 0;) {
        std::size_t slot = Home(states[i]);
        while (table[slot] != states[i] + 1) slot = (slot + 1) & mask;
        table[slot] = 0;
      }
    }
    states.clear();
    parents.clear();
  }
};

Search& ThreadSearch() {
  thread_local Search search;
  if (search.table.empty()) search.Use(std::size_t{1} << 15);
  return search;
}

}  // namespace

SolveResult LevelSolver::Solve(const CarDataList& level, const SolveOptions& options) {
  SolveResult result;
  std::optional<LevelBoard> board = LevelBoard::Make(level, &result.error);
  if (!board) return result;
  std::optional<SlideGraph> graph = SlideGraph::Make(*board, &result.error);
  if (!graph) return result;

  Search& search = ThreadSearch();
  std::vector<SlideGraph::State>& states = search.states;
  std::vector<std::uint32_t>& parents = search.parents;
  states.push_back(graph->start());
  parents.push_back(StateTable::kNone);
  search.Insert(graph->start(), search.Home(graph->start()));
  std::uint32_t goal = graph->IsGoal(graph->start()) ? 0 : StateTable::kNone;
  bool gaveUp = false;

  // The moves out of a state are made first and their slots fetched together; then they are
  // looked up in the order the moves came, which keeps the order of the states, and so the
  // solution found, that of one move at a time.
  SlideGraph::State moves[SlideGraph::kMovesRoom];
  std::size_t home[SlideGraph::kMovesRoom];
  for (std::size_t head = 0; head < states.size() && goal == StateTable::kNone && !gaveUp; ++head) {
    const int made = graph->Moves(states[head], moves);
    for (int m = 0; m < made; ++m) home[m] = search.Home(moves[m]);
    for (int m = 0; m < made; ++m) {
      if (!search.Insert(moves[m], home[m])) continue;
      const auto index = static_cast<std::uint32_t>(states.size());
      states.push_back(moves[m]);
      parents.push_back(static_cast<std::uint32_t>(head));
      if (graph->IsGoal(moves[m])) goal = index;
      if (states.size() >= options.maxStates) gaveUp = true;
      if (goal != StateTable::kNone || gaveUp) break;
      if (states.size() * 2 > search.table.size()) {
        search.Grow();
        for (int k = m + 1; k < made; ++k) home[k] = search.Home(moves[k]);
      }
    }
  }
  result.states = states.size();
  if (goal != StateTable::kNone) {
    // Each state differs from the one it was reached from in the one car that moved.
    for (std::uint32_t at = goal; parents[at] != StateTable::kNone; at = parents[at]) {
      const SlideGraph::State changed = states[at] ^ states[parents[at]];
      const int car = std::countr_zero(changed) / 3;
      result.steps.push_back(graph->StepTo(car, SlideGraph::Offset(states[at], car)));
    }
    std::reverse(result.steps.begin(), result.steps.end());
    result.moves = static_cast<int>(result.steps.size());
  } else if (gaveUp) {
    result.error = "gave up after " + std::to_string(states.size()) + " board states";
  }
  search.Empty();
  return result;
}
