#pragma once
// Every board reachable from one start, with each board's distance to the nearest won board.
// Moves are reversible, so the boards reachable from a start form a closed cluster and every one
// of them is exactly as far from a win as a breadth-first search from all the won boards says;
// the farthest boards are the hardest levels the cluster holds.
#include <atomic>
#include <cstdint>
#include <vector>

#include "game/puzzle/model/SlideGraph.h"

struct LevelCluster {
  std::vector<SlideGraph::State> states;  // breadth-first order from the start
  std::vector<int> dist;                  // fewest moves to a win; -1 everywhere without a won board
  int maxDist = -1;                       // -1 when the cluster holds no won board
  std::size_t hardest = 0;                // index in `states` of a board maxDist from a win
  bool truncated = false;                 // more than `maxStates` boards: nothing else is filled in
  // The moves: edges[first[i] .. first[i + 1]) are the boards one move from board i, in the
  // order SlideGraph::ForEachMove gives them.
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> edges;

  // Explores the cluster of `graph`'s start, giving up past `maxStates` boards.
  static LevelCluster Explore(const SlideGraph& graph, std::size_t maxStates);
  // The same, into `into`, whose memory is reused: a search that runs search after search
  // allocates nothing once its clusters have grown to their size. A search ahead of its need can
  // be called off: once `stop` reads true it ends soon, truncated.
  static void Explore(const SlideGraph& graph, std::size_t maxStates, LevelCluster& into,
                      const std::atomic<bool>* stop = nullptr);
  // Every board of `graph`'s cars that can be won, searched backwards from all the won boards at
  // once: states in breadth-first order from them, dist filled in, first and edges left empty.
  // The board farthest from every won board is the hardest of all the clusters these cars make.
  // Gives up (truncated) past `maxStates` boards.
  static LevelCluster FromWon(const SlideGraph& graph, std::size_t maxStates);
  // The same cluster as Explore would give it from the board states[start] (same order, same
  // hardest board), worked out from the moves already known instead of a new search.
  LevelCluster Reroot(std::size_t start) const;

 private:
  // Distances from the won boards (won[i] for states[i]), maxDist and hardest, from the moves.
  void Measure(const std::vector<char>& won);
};
