// The catalogue's key rewrite and decode on a document at the size limit (1 MB): one pass over
// the text, so the cost grows with the size and not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "game/outside/InterpolateNew.h"

namespace {

std::string Document(std::size_t bytes) {
  const std::string entry =
      "{\"id\":7,\"en\":\"Harbour Tiles\",\"pos\":\"{\\\"listInt\\\":[2]}\",\"filterApp\":\"{\\\"listInt\\\":[6]}\"},";
  std::string doc = "{\"list\":[";
  while (doc.size() + entry.size() < bytes) doc += entry;
  doc.back() = ']';
  return doc + "}";
}

void BM_Rewrite(benchmark::State& state) {
  const std::string doc = Document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Kel::Extends::InterpolateNewList::Rewrite(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_Rewrite)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
  const std::string doc = Document(1 << 20);
  for (auto _ : state) {
    Kel::Extends::InterpolateNewList out;
    benchmark::DoNotOptimize(Kel::Extends::InterpolateNewList::Decode(doc, out));
  }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
