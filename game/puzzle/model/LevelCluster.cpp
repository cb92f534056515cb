#include "game/puzzle/model/LevelCluster.h"

#include "game/puzzle/model/StateTable.h"

LevelCluster LevelCluster::Explore(const SlideGraph& graph, std::size_t maxStates) {
  LevelCluster c;
  StateTable index(4096);
  // The neighbours of every board, kept from the first pass so that the second one is plain
  // array work: edges[first[i] .. first[i + 1]) are the boards one move from board i.
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> edges;
  c.states.push_back(graph.start());
  index.Insert(graph.start(), 0);
  for (std::size_t head = 0; head < c.states.size() && !c.truncated; ++head) {
    first.push_back(static_cast<std::uint32_t>(edges.size()));
    graph.ForEachMove(c.states[head], [&](SlideGraph::State next, int, int) {
      if (c.truncated) return;
      const auto [at, added] = index.Insert(next, static_cast<std::uint32_t>(c.states.size()));
      edges.push_back(at);
      if (added) {
        c.states.push_back(next);
        if (c.states.size() > maxStates) c.truncated = true;
      }
    });
  }
  if (c.truncated) return c;
  first.push_back(static_cast<std::uint32_t>(edges.size()));

  c.dist.assign(c.states.size(), -1);
  std::vector<std::uint32_t> queue;
  queue.reserve(c.states.size());
  for (std::size_t i = 0; i < c.states.size(); ++i) {
    if (graph.IsGoal(c.states[i])) {
      c.dist[i] = 0;
      queue.push_back(static_cast<std::uint32_t>(i));
    }
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint32_t at = queue[head];
    const int d = c.dist[at] + 1;
    for (std::uint32_t e = first[at]; e < first[at + 1]; ++e) {
      const std::uint32_t n = edges[e];
      if (c.dist[n] < 0) {
        c.dist[n] = d;
        queue.push_back(n);
      }
    }
    c.maxDist = c.dist[at];
    c.hardest = at;
  }
  return c;
}
