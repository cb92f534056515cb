/*
 * Collects the states reachable from the start breadth first, then measures each one's distance to
 * the nearest goal with a second search that starts from all goals at once. A state's position in
 * states is its number in the index and in dist.
 */
#include "puzzle/model/LevelCluster.h"

#include "puzzle/model/StateTable.h"

LevelCluster LevelCluster::Explore(const SlideGraph& graph, std::size_t maxStates) {
  LevelCluster c;
  StateTable index(4096);
  c.states.push_back(graph.start());
  index.Insert(graph.start(), 0);
  for (std::size_t head = 0; head < c.states.size() && !c.truncated; ++head) {
    graph.ForEachMove(c.states[head], [&](SlideGraph::State next, int, int) {
      if (c.truncated) return;
      if (index.Insert(next, static_cast<std::uint32_t>(c.states.size())).second) {
        c.states.push_back(next);
        if (c.states.size() > maxStates) c.truncated = true;
      }
    });
  }
  // Past maxStates the set is incomplete, so dist stays empty.
  if (c.truncated) return c;

  // States that no goal search reaches keep -1.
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
    graph.ForEachMove(c.states[at], [&](SlideGraph::State next, int, int) {
      const std::uint32_t n = index.Find(next);
      if (c.dist[n] < 0) {
        c.dist[n] = d;
        queue.push_back(n);
      }
    });
    // The queue is in order of rising distance, so the last assignment is the largest.
    c.maxDist = c.dist[at];
  }
  return c;
}
