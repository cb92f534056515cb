// Cost of one exact solve of a 6x6 level of about 30 moves: the levels of the shipped catalogue
// with 28 to 32 moves, each on its own (read the median off their times), and all of them in turn.
// The target is a median under 2 ms on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelGenerator.h"
#include "game/puzzle/model/LevelSolver.h"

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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
