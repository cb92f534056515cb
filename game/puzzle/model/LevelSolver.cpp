/*
 * Checks the level by building a LevelBoard, turns that into a SlideGraph and searches it breadth
 * first from the starting state. Every new state is stored once with the index of the state it
 * came from, so the first win found is a shortest one and its moves can be read back along the
 * parents.
 */
#include "game/puzzle/model/LevelSolver.h"

#include <algorithm>

#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/SlideGraph.h"
#include "game/puzzle/model/StateTable.h"

namespace {

// One reached state: how it was reached, for walking the solution back.
struct Node {
  SlideGraph::State state;
  std::uint32_t parent;
  std::uint8_t car;
  std::uint8_t offset;
};

}  // namespace

SolveResult LevelSolver::Solve(const CarDataList& level, const SolveOptions& options) {
  SolveResult result;
  std::optional<LevelBoard> board = LevelBoard::Make(level, &result.error);
  if (!board) return result;
  std::optional<SlideGraph> graph = SlideGraph::Make(*board, &result.error);
  if (!graph) return result;

  std::vector<Node> nodes;
  nodes.reserve(1 << 14);
  StateSet seen(1 << 14);
  nodes.push_back({graph->start(), StateTable::kNone, 0, 0});
  seen.Insert(graph->start());
  // A level that starts won skips the search and comes out solved with 0 moves and no steps.
  std::uint32_t goal = graph->IsGoal(graph->start()) ? 0 : StateTable::kNone;
  bool gaveUp = false;

  // Nodes are appended in breadth-first order, so the node list is its own queue.
  for (std::size_t head = 0; head < nodes.size() && goal == StateTable::kNone && !gaveUp; ++head) {
    // Copied, because push_back below may reallocate the nodes while the moves are being walked.
    const SlideGraph::State from = nodes[head].state;
    const int lastCar = head == 0 ? -1 : nodes[head].car;
    graph->ForEachMove(from, [&](SlideGraph::State next, int car, int offset) {
      // ForEachMove cannot be stopped early, so the remaining moves of this state are ignored
      // here.
      if (goal != StateTable::kNone || gaveUp) return;
      const auto index = static_cast<std::uint32_t>(nodes.size());
      if (!seen.Insert(next)) return;
      nodes.push_back({next, static_cast<std::uint32_t>(head), static_cast<std::uint8_t>(car),
                       static_cast<std::uint8_t>(offset)});
      if (graph->IsGoal(next)) goal = index;
      if (nodes.size() >= options.maxStates) gaveUp = true;
    }, lastCar);
  }
  result.states = nodes.size();
  // The goal is tested before gaveUp: a win found by the very node that fills the limit still
  // counts.
  if (goal == StateTable::kNone) {
    if (gaveUp) result.error = "gave up after " + std::to_string(nodes.size()) + " board states";
    return result;
  }
  for (std::uint32_t at = goal; nodes[at].parent != StateTable::kNone; at = nodes[at].parent) {
    result.steps.push_back(graph->StepTo(nodes[at].car, nodes[at].offset));
  }
  std::reverse(result.steps.begin(), result.steps.end());
  result.moves = static_cast<int>(result.steps.size());
  return result;
}
