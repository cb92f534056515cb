#include "game/puzzle/model/LevelCluster.h"

#include <gtest/gtest.h>

#include <string>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelSolver.h"

namespace {

SlideGraph Graph(const std::string& text) {
  std::string error;
  const std::optional<CarDataList> level = BoardText::Parse(text, &error);
  EXPECT_TRUE(level) << error;
  const std::optional<LevelBoard> board = LevelBoard::Make(level.value_or(CarDataList{}), &error);
  EXPECT_TRUE(board) << error;
  std::optional<SlideGraph> graph = SlideGraph::Make(*board, &error);
  EXPECT_TRUE(graph) << error;
  return *graph;
}

// A graph of the same cars standing as in `state`.
SlideGraph GraphAt(const SlideGraph& graph, SlideGraph::State state) {
  const std::optional<LevelBoard> board = LevelBoard::Make(graph.LevelAt(state), nullptr);
  return *SlideGraph::Make(*board, nullptr);
}

const char* const kBoards[] = {
    "..B.../..B.../AAB.../..CCCD/.....D/......",
    "BBC.D./EEC.D./AAC.../FGHH../FGII../......",
    ".BCCDD/.BEEEF/AAGH.F/I.GHJJ/I.KKLM/..NNLM",
    "..B./AAB./..../....",
};

// The climb re-uses the cluster it stands on instead of searching it again: the re-rooted
// cluster must be the very one a new search from that board finds, order and all, since the
// levels picked from it follow the order.
TEST(LevelClusterTest, RerootIsTheClusterSearchedAfreshFromThatBoard) {
  for (const char* text : kBoards) {
    SCOPED_TRACE(text);
    const SlideGraph graph = Graph(text);
    const LevelCluster cluster = LevelCluster::Explore(graph, 1'000'000);
    ASSERT_FALSE(cluster.truncated);
    for (const std::size_t start : {cluster.hardest, cluster.states.size() - 1, cluster.states.size() / 2}) {
      const LevelCluster rerooted = cluster.Reroot(start);
      const LevelCluster fresh = LevelCluster::Explore(GraphAt(graph, cluster.states[start]), 1'000'000);
      EXPECT_EQ(rerooted.states, fresh.states);
      EXPECT_EQ(rerooted.dist, fresh.dist);
      EXPECT_EQ(rerooted.first, fresh.first);
      EXPECT_EQ(rerooted.edges, fresh.edges);
      EXPECT_EQ(rerooted.maxDist, fresh.maxDist);
      EXPECT_EQ(rerooted.hardest, fresh.hardest);
    }
  }
}

// Searching backwards from every won board at once gives each board its true distance (the
// solver's, forwards from it), and covers every cluster of the cars: so its hardest board is at
// least as hard as the hardest of the cluster of any one board.
TEST(LevelClusterTest, FromWonGivesTrueDistancesAndTheHardestOfEveryCluster) {
  for (const char* text : kBoards) {
    SCOPED_TRACE(text);
    const SlideGraph graph = Graph(text);
    const LevelCluster all = LevelCluster::FromWon(graph, 1'000'000);
    ASSERT_FALSE(all.truncated);
    ASSERT_FALSE(all.states.empty());
    EXPECT_EQ(all.dist[all.hardest], all.maxDist);
    for (std::size_t i = 0; i < all.states.size(); i += 1 + all.states.size() / 40) {
      EXPECT_EQ(LevelSolver::Solve(graph.LevelAt(all.states[i])).moves, all.dist[i]) << "board " << i;
    }
    EXPECT_EQ(LevelSolver::Solve(graph.LevelAt(all.states[all.hardest])).moves, all.maxDist);
    const LevelCluster one = LevelCluster::Explore(graph, 1'000'000);
    EXPECT_GE(all.maxDist, one.maxDist);
    // No board is counted twice, and every board of the start's cluster is among them.
    for (std::size_t i = 0; i < one.states.size(); ++i) {
      if (one.dist[i] < 0) continue;
      EXPECT_NE(std::find(all.states.begin(), all.states.end(), one.states[i]), all.states.end());
    }
  }
  // Too many boards: it gives up rather than run on.
  EXPECT_TRUE(LevelCluster::FromWon(Graph("..../AA../..../BB.."), 3).truncated);
  // A truck that covers the exit wherever it stands: no won board and nothing to search.
  const LevelCluster stuck = LevelCluster::FromWon(Graph("...B/AA.B/...B/...."), 1000);
  EXPECT_TRUE(stuck.states.empty());
  EXPECT_EQ(stuck.maxDist, -1);
}

}  // namespace
