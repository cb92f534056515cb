// The game's fonts: the UI subsets (the shipped texts' characters) against the -outside subsets
// (plus the common Simplified and Traditional Chinese sets), each read from disk, opened at one
// size and drawing one line, as a text's first frame does. The UI keeps the small subsets while
// they are the faster ones; the wide ones load only for text from outside the game.
// Resources come from ZEMLO_RESOURCES when set, else from the source tree beside this file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/Font.h"

namespace {

std::filesystem::path FontFile(const char* name) {
  std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
  if (const char* env = std::getenv("ZEMLO_RESOURCES"); env != nullptr && *env != '\0') root = env;
  return root / "Fonts" / name;
}

void BM_FontLoadAndFirstLine(benchmark::State& state, const char* name) {
  const auto file = FontFile(name);
  if (!std::filesystem::is_regular_file(file)) {
    state.SkipWithError("font missing: run tools/fonts/subset.sh");
    return;
  }
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Font font(std::move(bytes));
    auto line = font.RenderLine("更多游戏 More Games", 40);
    benchmark::DoNotOptimize(line);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

BENCHMARK_CAPTURE(BM_FontLoadAndFirstLine, ui, "zemlo.otf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FontLoadAndFirstLine, outside, "zemlo-outside.otf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FontLoadAndFirstLine, ui_bold, "zemlo-bold.otf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FontLoadAndFirstLine, outside_bold, "zemlo-bold-outside.otf")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
