// Cost of one exact solve of a 6x6 level of about 30 moves: the levels of the shipped catalogue
// with 28 to 32 moves, each on its own (read the median off their times), and all of them in turn.
// The target is a median under 2 ms on one core.
//
// Beside it, the solver on the hardest shipped boards (the 37 levels of 44 moves or more) against
// a tight breadth-first search written here as the reference: the same graph of moves, a queue of
// states, one flat table of seen states made afresh for each search (256 KB, grown by doubling),
// stopping at the first won board, without the steps back. Both count states a second; the
// solver should stay within 1.1 times the reference's time per state.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelGenerator.h"
#include "game/puzzle/model/LevelSolver.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {

std::vector<CarDataList> Levels() {
  std::vector<CarDataList> levels;
  const CatalogueRead read =
      LevelCodec::ReadFile(std::filesystem::path(ZEMLO_SOURCE_DIR) / "resources" / "Models" / "models.txt");
  for (const CarDataList& level : read.models.cps) {
    if (level.wh == 6 && level.steps.size() >= 28 && level.steps.size() <= 32) levels.push_back(level);
  }
  if (levels.empty()) {
    // No catalogue to hand: make some of the same kind.
    LevelGenerator generator(30);
    levels = generator.Many(GenerateBand{6, 28, 32}, 9, nullptr);
  }
  return levels;
}

std::vector<CarDataList> Hardest() {
  std::vector<CarDataList> levels;
  const CatalogueRead read =
      LevelCodec::ReadFile(std::filesystem::path(ZEMLO_SOURCE_DIR) / "resources" / "Models" / "models.txt");
  for (const CarDataList& level : read.models.cps) {
    if (level.steps.size() >= 44) levels.push_back(level);
  }
  return levels;
}

// The reference: fewest moves by a plain breadth-first search, counting the states it reached.
int TightBfs(const SlideGraph& graph, std::vector<SlideGraph::State>& queue, std::uint64_t& reached) {
  using State = SlideGraph::State;
  std::vector<State> table(std::size_t{1} << 15, 0);  // state + 1, 0 for a free slot
  int shift = 64 - 15;
  std::size_t mask = table.size() - 1;
  auto slot = [&](State s) { return static_cast<std::size_t>((s * 0x9e3779b97f4a7c15ull) >> shift); };
  auto insert = [&](State s) {
    for (std::size_t i = slot(s);; i = (i + 1) & mask) {
      if (table[i] == s + 1) return false;
      if (table[i] == 0) {
        table[i] = s + 1;
        return true;
      }
    }
  };
  queue.clear();
  queue.push_back(graph.start());
  insert(graph.start());
  reached = 1;
  if (graph.IsGoal(graph.start())) return 0;
  State moves[SlideGraph::kMovesRoom];
  std::size_t layerEnd = 1;
  int depth = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    if (head == layerEnd) {
      layerEnd = queue.size();
      ++depth;
    }
    const int made = graph.Moves(queue[head], moves);
    for (int m = 0; m < made; ++m) {
      if (!insert(moves[m])) continue;
      queue.push_back(moves[m]);
      ++reached;
      if (graph.IsGoal(moves[m])) return depth + 1;
      if (queue.size() * 2 > table.size()) {
        std::vector<State> old(table.size() * 2, 0);
        old.swap(table);
        mask = table.size() - 1;
        shift = 64 - std::countr_zero(table.size());
        for (State k : old) {
          if (k == 0) continue;
          std::size_t i = slot(k - 1);
          while (table[i] != 0) i = (i + 1) & mask;
          table[i] = k;
        }
      }
    }
  }
  return -1;
}

void SolveHardest(benchmark::State& state, const std::vector<CarDataList>& levels) {
  std::uint64_t states = 0;
  for (auto _ : state) {
    for (const CarDataList& level : levels) {
      const SolveResult r = LevelSolver::Solve(level);
      states += r.states;
      benchmark::DoNotOptimize(r.moves);
    }
  }
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

void TightBfsHardest(benchmark::State& state, const std::vector<CarDataList>& levels) {
  std::vector<SlideGraph> graphs;
  for (const CarDataList& level : levels) {
    const std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
    graphs.push_back(*SlideGraph::Make(*board, nullptr));
  }
  std::vector<SlideGraph::State> queue;
  std::uint64_t states = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < graphs.size(); ++i) {
      std::uint64_t reached = 0;
      const int moves = TightBfs(graphs[i], queue, reached);
      if (moves != static_cast<int>(levels[i].steps.size())) state.SkipWithError("the reference disagrees");
      states += reached;
    }
  }
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

void SolveOne(benchmark::State& state, const CarDataList& level) {
  int moves = 0;
  std::uint64_t states = 0;
  for (auto _ : state) {
    const SolveResult r = LevelSolver::Solve(level);
    moves = r.moves;
    states = r.states;
    benchmark::DoNotOptimize(moves);
  }
  state.counters["moves"] = moves;
  state.counters["states"] = static_cast<double>(states);
}

void SolveAll(benchmark::State& state, const std::vector<CarDataList>& levels) {
  std::size_t next = 0;
  for (auto _ : state) {
    const SolveResult r = LevelSolver::Solve(levels[next]);
    benchmark::DoNotOptimize(r.moves);
    next = (next + 1) % levels.size();
  }
  state.counters["levels"] = static_cast<double>(levels.size());
}

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<CarDataList> levels = Levels();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    benchmark::RegisterBenchmark(("BM_Solve6x6About30Moves/" + std::to_string(i)).c_str(),
                                 [i](benchmark::State& s) { SolveOne(s, levels[i]); })
        ->Unit(benchmark::kMicrosecond);
  }
  if (!levels.empty()) {
    benchmark::RegisterBenchmark("BM_Solve6x6About30MovesInTurn", [](benchmark::State& s) { SolveAll(s, levels); })
        ->Unit(benchmark::kMicrosecond);
  }
  static const std::vector<CarDataList> hardest = Hardest();
  if (!hardest.empty()) {
    benchmark::RegisterBenchmark("BM_SolveHardestShipped", [](benchmark::State& s) { SolveHardest(s, hardest); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TightBfsHardestShipped", [](benchmark::State& s) { TightBfsHardest(s, hardest); })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
