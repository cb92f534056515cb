// The level tool's search, piece by piece: one cluster searched from a board (the step the
// generator's climb repeats about a hundred thousand times for the shipped catalogue), the same
// cluster re-rooted instead of searched again, one set of cars searched backwards from all its won
// boards (the step of the cluster search), and one band of generated 6x6 levels on 1 and 2
// threads. The shipped catalogue's rebuild (`zemlo-levels catalogue --check`) is the sum of such
// bands; its time is the figure to watch, these show where it goes.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelGenerator.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {

// A 6x6 board of 14 cars whose cars make boards up to 31 moves from a win.
constexpr const char* kBoard = ".BCCDD/.BEEEF/AAGH.F/I.GHJJ/I.KKLM/..NNLM";

SlideGraph Graph() {
  const std::optional<CarDataList> level = BoardText::Parse(kBoard, nullptr);
  const std::optional<LevelBoard> board = LevelBoard::Make(*level, nullptr);
  return *SlideGraph::Make(*board, nullptr);
}

void BM_ExploreCluster(benchmark::State& state) {
  const SlideGraph graph = Graph();
  std::size_t boards = 0;
  for (auto _ : state) {
    const LevelCluster c = LevelCluster::Explore(graph, 40'000);
    boards = c.states.size();
    benchmark::DoNotOptimize(c.maxDist);
  }
  state.counters["boards"] = static_cast<double>(boards);
  state.counters["boards/s"] =
      benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExploreCluster)->Unit(benchmark::kMicrosecond);

void BM_RerootCluster(benchmark::State& state) {
  const LevelCluster c = LevelCluster::Explore(Graph(), 40'000);
  for (auto _ : state) {
    const LevelCluster r = c.Reroot(c.hardest);
    benchmark::DoNotOptimize(r.maxDist);
  }
  state.counters["boards"] = static_cast<double>(c.states.size());
}
BENCHMARK(BM_RerootCluster)->Unit(benchmark::kMicrosecond);

void BM_ClusterFromWonBoards(benchmark::State& state) {
  const SlideGraph graph = Graph();
  std::size_t boards = 0;
  int moves = 0;
  for (auto _ : state) {
    const LevelCluster c = LevelCluster::FromWon(graph, 8'000'000);
    boards = c.states.size();
    moves = c.maxDist;
    benchmark::DoNotOptimize(moves);
  }
  state.counters["boards"] = static_cast<double>(boards);
  state.counters["moves"] = moves;
}
BENCHMARK(BM_ClusterFromWonBoards)->Unit(benchmark::kMicrosecond);

// Two 6x6 levels of 25 to 30 moves from a fixed seed, on 1 and 2 threads: the same levels, found
// sooner on two.
void BM_GenerateBand6x6(benchmark::State& state) {
  for (auto _ : state) {
    LevelGenerator generator(20251223);
    generator.SetJobs(static_cast<int>(state.range(0)));
    const std::vector<CarDataList> levels = generator.Many(GenerateBand{6, 25, 30}, 2, nullptr);
    benchmark::DoNotOptimize(levels.size());
  }
}
BENCHMARK(BM_GenerateBand6x6)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
