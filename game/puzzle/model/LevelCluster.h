#pragma once
// Every board reachable from one start, with each board's distance to the nearest won board.
// Moves are reversible, so the boards reachable from a start form a closed cluster and every one
// of them is exactly as far from a win as a breadth-first search from all the won boards says;
// the farthest boards are the hardest levels the cluster holds.
#include <cstdint>
#include <vector>

#include "game/puzzle/model/SlideGraph.h"

struct LevelCluster {
  std::vector<SlideGraph::State> states;  // breadth-first order from the start
  std::vector<int> dist;                  // fewest moves to a win; -1 everywhere without a won board
  int maxDist = -1;                       // -1 when the cluster holds no won board
  std::size_t hardest = 0;                // index in `states` of a board maxDist from a win
  bool truncated = false;                 // more than `maxStates` boards: nothing else is filled in

  // Explores the cluster of `graph`'s start, giving up past `maxStates` boards.
  static LevelCluster Explore(const SlideGraph& graph, std::size_t maxStates);
};
