#include "game/puzzle/model/LevelCluster.h"

#include <algorithm>

#include "game/puzzle/model/StateTable.h"

namespace {

// Big enough for the generator's clusters without growing; one per thread, emptied in constant
// time between searches.
StateTable& ScratchTable(std::size_t maxStates) {
  thread_local StateTable table(1 << 16);
  table.Clear();
  table.Reserve(std::min<std::size_t>(maxStates + 1, std::size_t{1} << 22));
  return table;
}

// One per thread, for searches whose boards and numbers fit a word together.
PackedStateTable& ScratchPacked(int keyBits) {
  thread_local PackedStateTable table;
  table.Reset(keyBits);
  return table;
}

int KeyBits(const SlideGraph& graph) { return std::max(1, 3 * graph.carCount()); }

template <class Table>
void ExploreWith(const SlideGraph& graph, std::size_t maxStates, Table& index, LevelCluster& c) {
  c.states.push_back(graph.start());
  index.Insert(graph.start(), 0);
  // The moves out of one board are made first and their slots fetched together; then they are
  // looked up in the order the moves came, which keeps the numbering of the boards the same.
  SlideGraph::State moves[SlideGraph::kMovesRoom];
  for (std::size_t head = 0; head < c.states.size() && !c.truncated; ++head) {
    c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
    const int count = graph.Moves(c.states[head], moves);
    for (int m = 0; m < count; ++m) index.Prefetch(moves[m]);
    for (int m = 0; m < count && !c.truncated; ++m) {
      const auto [at, added] = index.Insert(moves[m], static_cast<std::uint32_t>(c.states.size()));
      c.edges.push_back(at);
      if (added) {
        c.states.push_back(moves[m]);
        if (c.states.size() > maxStates) c.truncated = true;
      }
    }
  }
}

}  // namespace

LevelCluster LevelCluster::Explore(const SlideGraph& graph, std::size_t maxStates) {
  LevelCluster c;
  if (PackedStateTable::Fits(KeyBits(graph), maxStates)) {
    ExploreWith(graph, maxStates, ScratchPacked(KeyBits(graph)), c);
  } else {
    ExploreWith(graph, maxStates, ScratchTable(maxStates), c);
  }
  if (c.truncated) {
    c.first.clear();
    c.edges.clear();
    return c;
  }
  c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
  std::vector<char> won(c.states.size());
  for (std::size_t i = 0; i < c.states.size(); ++i) won[i] = graph.IsGoal(c.states[i]) ? 1 : 0;
  c.Measure(won);
  return c;
}

LevelCluster LevelCluster::FromWon(const SlideGraph& graph, std::size_t maxStates) {
  LevelCluster c;
  // Only whether a board was reached matters here: a set, with room for any number of boards.
  PackedStateTable& index = ScratchPacked(KeyBits(graph));
  graph.ForEachWon([&](SlideGraph::State s) {
    if (c.truncated) return;
    if (index.Insert(s, 0).second) {
      c.states.push_back(s);
      c.dist.push_back(0);
      if (c.states.size() > maxStates) c.truncated = true;
    }
  });
  SlideGraph::State moves[SlideGraph::kMovesRoom];
  for (std::size_t head = 0; head < c.states.size() && !c.truncated; ++head) {
    const int d = c.dist[head] + 1;
    const int count = graph.Moves(c.states[head], moves);
    for (int m = 0; m < count; ++m) index.Prefetch(moves[m]);
    for (int m = 0; m < count && !c.truncated; ++m) {
      if (index.Insert(moves[m], 0).second) {
        c.states.push_back(moves[m]);
        c.dist.push_back(d);
        if (c.states.size() > maxStates) c.truncated = true;
      }
    }
  }
  if (c.truncated) {
    c.states.clear();
    c.dist.clear();
    return c;
  }
  if (!c.states.empty()) {
    c.hardest = c.states.size() - 1;
    c.maxDist = c.dist.back();
  }
  return c;
}

LevelCluster LevelCluster::Reroot(std::size_t start) const {
  // A breadth-first walk over the known moves numbers the boards exactly as a new search from
  // that board would: the order of the moves out of a board depends on the board alone.
  LevelCluster c;
  std::vector<std::uint32_t> renumber(states.size(), StateTable::kNone);
  std::vector<std::uint32_t> order;
  order.reserve(states.size());
  order.push_back(static_cast<std::uint32_t>(start));
  renumber[start] = 0;
  c.first.reserve(states.size() + 1);
  c.edges.reserve(edges.size());
  for (std::size_t head = 0; head < order.size(); ++head) {
    const std::uint32_t from = order[head];
    c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
    for (std::uint32_t e = first[from]; e < first[from + 1]; ++e) {
      const std::uint32_t to = edges[e];
      if (renumber[to] == StateTable::kNone) {
        renumber[to] = static_cast<std::uint32_t>(order.size());
        order.push_back(to);
      }
      c.edges.push_back(renumber[to]);
    }
  }
  c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
  c.states.resize(order.size());
  std::vector<char> won(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    c.states[i] = states[order[i]];
    won[i] = dist[order[i]] == 0 ? 1 : 0;
  }
  c.Measure(won);
  return c;
}

void LevelCluster::Measure(const std::vector<char>& won) {
  dist.assign(states.size(), -1);
  std::vector<std::uint32_t> queue;
  queue.reserve(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (won[i]) {
      dist[i] = 0;
      queue.push_back(static_cast<std::uint32_t>(i));
    }
  }
  maxDist = -1;
  hardest = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint32_t at = queue[head];
    const int d = dist[at] + 1;
    for (std::uint32_t e = first[at]; e < first[at + 1]; ++e) {
      const std::uint32_t n = edges[e];
      if (dist[n] < 0) {
        dist[n] = d;
        queue.push_back(n);
      }
    }
    maxDist = dist[at];
    hardest = at;
  }
}
