#include "game/puzzle/model/LevelCluster.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelRules.h"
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

// The moves out of `s` worked out cell by cell from the cars as they stand: every car in order,
// first towards the top or left (nearest first), then the other way.
std::vector<SlideGraph::State> MovesByCells(const SlideGraph& graph, SlideGraph::State s) {
  const CarDataList level = graph.LevelAt(s);
  std::vector<std::vector<int>> owner(static_cast<std::size_t>(level.wh),
                                      std::vector<int>(static_cast<std::size_t>(level.wh), -1));
  for (std::size_t i = 0; i < level.list.size(); ++i) {
    for (const glm::vec2& p : LevelRules::GetCarAllPos(level.list[i])) {
      owner[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] = static_cast<int>(i);
    }
  }
  auto freeCell = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < level.wh && y < level.wh &&
           owner[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] < 0;
  };
  std::vector<SlideGraph::State> moves;
  for (std::size_t i = 0; i < level.list.size(); ++i) {
    const CarData& car = level.list[i];
    const bool h = LevelRules::IsHorizontal(car.dir);
    const Cell topLeft =
        LevelRules::TopLeftFromAnchor({static_cast<int>(car.pos.x), static_cast<int>(car.pos.y)}, car.size, car.dir);
    const SlideGraph::State unit = SlideGraph::State{1} << (3 * i);
    for (int k = 1; h ? freeCell(topLeft.x - k, topLeft.y) : freeCell(topLeft.x, topLeft.y - k); ++k) {
      moves.push_back(s - unit * static_cast<SlideGraph::State>(k));
    }
    for (int k = 1;
         h ? freeCell(topLeft.x + car.size - 1 + k, topLeft.y) : freeCell(topLeft.x, topLeft.y + car.size - 1 + k);
         ++k) {
      moves.push_back(s + unit * static_cast<SlideGraph::State>(k));
    }
  }
  return moves;
}

// A plain breadth-first search over MovesByCells, with a map for the numbers.
LevelCluster ClusterByCells(const SlideGraph& graph) {
  LevelCluster c;
  std::map<SlideGraph::State, std::uint32_t> number{{graph.start(), 0}};
  c.states.push_back(graph.start());
  for (std::size_t head = 0; head < c.states.size(); ++head) {
    c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
    for (const SlideGraph::State next : MovesByCells(graph, c.states[head])) {
      const auto [it, added] = number.emplace(next, static_cast<std::uint32_t>(c.states.size()));
      if (added) c.states.push_back(next);
      c.edges.push_back(it->second);
    }
  }
  c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
  return c;
}

const char* const kBoards[] = {
    "..B.../..B.../AAB.../..CCCD/.....D/......",
    "BBC.D./EEC.D./AAC.../FGHH../FGII../......",
    ".BCCDD/.BEEEF/AAGH.F/I.GHJJ/I.KKLM/..NNLM",
    "..B./AAB./..../....",
};

// A 6x6 board of loose cars: more than a hundred thousand boards in one cluster, past the sizes
// the search's table starts with.
constexpr const char* kLooseBoard = "BCDEFG/BCDEFG/AA..../....../HH..../II....";

// The search's own move making and numbering against a plain one, on boards small and large, one
// after another on the same thread (each search must leave nothing behind for the next), and
// with every move of every board checked.
TEST(LevelClusterTest, ExploreNumbersBoardsAndMovesAsAPlainSearchDoes) {
  std::vector<const char*> boards(std::begin(kBoards), std::end(kBoards));
  boards.push_back(kLooseBoard);
  boards.push_back(kBoards[0]);
  for (const char* text : boards) {
    SCOPED_TRACE(text);
    const SlideGraph graph = Graph(text);
    const LevelCluster plain = ClusterByCells(graph);
    const LevelCluster cluster = LevelCluster::Explore(graph, 1'000'000);
    ASSERT_FALSE(cluster.truncated);
    EXPECT_EQ(cluster.states, plain.states);
    EXPECT_EQ(cluster.first, plain.first);
    EXPECT_EQ(cluster.edges, plain.edges);
    // The moves the solver walks come in the same order.
    for (std::size_t i = 0; i < plain.states.size(); i += 1 + plain.states.size() / 500) {
      std::vector<SlideGraph::State> moves;
      graph.ForEachMove(plain.states[i], [&](SlideGraph::State next, int, int) { moves.push_back(next); });
      EXPECT_EQ(moves, MovesByCells(graph, plain.states[i]));
    }
    // Past its limit it stops, and says so.
    if (plain.states.size() > 10) {
      EXPECT_TRUE(LevelCluster::Explore(graph, plain.states.size() - 1).truncated);
      EXPECT_FALSE(LevelCluster::Explore(graph, plain.states.size()).truncated);
    }
  }
}

// The backward search's boards are the boards of every cluster with a won board, each once, on
// a board whose boards outgrow the table several times.
TEST(LevelClusterTest, FromWonCountsEveryBoardOnce) {
  for (const char* text : {kBoards[2], kLooseBoard}) {
    SCOPED_TRACE(text);
    const LevelCluster all = LevelCluster::FromWon(Graph(text), 10'000'000);
    ASSERT_FALSE(all.truncated);
    std::vector<SlideGraph::State> sorted = all.states;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_GT(all.states.size(), 20'000u);
  }
}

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
