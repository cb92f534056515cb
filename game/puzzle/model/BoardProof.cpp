/*
 * Answers two questions about a board, each on a copy stripped of its stored steps. Prove runs the
 * solver under a bound and sorts its result into a verdict; Find explores the boards reachable
 * from the start and picks the one farthest from a win. Both check the start before any search,
 * and an early return leaves the remaining fields at their defaults.
 */
#include "game/puzzle/model/BoardProof.h"

#include <algorithm>
#include <optional>

#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/puzzle/model/LevelShareCode.h"
#include "game/puzzle/model/LevelSolver.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {
bool HasMainCar(const CarDataList& board) {
  return std::any_of(board.list.begin(), board.list.end(), [](const CarData& cd) { return LevelRules::IsMainCar(cd); });
}
}  // namespace

BoardProof BoardProof::Prove(const CarDataList& board, std::uint64_t maxStates) {
  BoardProof proof;
  proof.level = board;
  proof.level.steps.clear();
  // Tested before StartProblem, so a board still without its main car is not reported as illegal.
  if (!HasMainCar(board)) return proof;
  if (std::string why = LevelCheck::StartProblem(proof.level); !why.empty()) {
    proof.verdict = Verdict::Illegal;
    proof.error = why;
    return proof;
  }
  // Set before solving, so unsolvable and too large boards carry their code too.
  proof.code = LevelShareCode::Encode(proof.level);
  SolveOptions options;
  options.maxStates = maxStates;
  SolveResult solved = LevelSolver::Solve(proof.level, options);
  proof.states = solved.states;
  if (solved.solved()) {
    proof.verdict = Verdict::Solvable;
    proof.par = solved.moves;
    proof.level.steps = std::move(solved.steps);
  } else if (solved.states >= maxStates) {
    proof.verdict = Verdict::TooLarge;
    proof.error = solved.error;
  } else {
    proof.verdict = Verdict::Unsolvable;
  }
  return proof;
}

HardestBoard HardestBoard::Find(const CarDataList& board, std::size_t maxStates) {
  HardestBoard out;
  CarDataList plain = board;
  plain.steps.clear();
  if (!LevelCheck::StartProblem(plain).empty()) return out;
  const std::optional<LevelBoard> laid = LevelBoard::Make(plain, nullptr);
  if (!laid) return out;
  const std::optional<SlideGraph> graph = SlideGraph::Make(*laid, nullptr);
  if (!graph) return out;
  const LevelCluster cluster = LevelCluster::Explore(*graph, maxStates);
  // Checked before the distances are used, since a cluster cut short may lack the wins they are
  // measured from.
  if (cluster.truncated) {
    out.outcome = Outcome::TooLarge;
    return out;
  }
  if (cluster.maxDist < 0) return out;
  // The start is states[0]: breadth-first order from it.
  if (cluster.dist.empty() || cluster.dist[0] >= cluster.maxDist) {
    out.outcome = Outcome::Already;
    out.moves = cluster.maxDist;
    return out;
  }
  CarDataList hardest = graph->LevelAt(cluster.states[cluster.hardest]);
  // The cluster gives distances but no moves, so the chosen board is solved for its steps.
  const SolveResult solved = LevelSolver::Solve(hardest);
  if (!solved.solved()) return out;
  hardest.steps = solved.steps;
  out.outcome = Outcome::Found;
  out.moves = solved.moves;
  out.level = std::move(hardest);
  return out;
}
