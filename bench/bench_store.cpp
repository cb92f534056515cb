// Cost of one durable write and one read of the key-value store on a real file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class TempStore {
 public:
  TempStore()
      : dir_(std::filesystem::temp_directory_path() /
             ("zemlo-bench-store-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()))),
        store_(dir_ / "store.db") {}
  ~TempStore() {
    store_.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  eng::KeyValueStore& store() { return store_; }

 private:
  std::filesystem::path dir_;
  eng::KeyValueStore store_;
};

void BM_SetInt(benchmark::State& state) {
  TempStore temp;
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().SetInt("coins", ++i));
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
  TempStore temp;
  for (int i = 0; i < 100; ++i) temp.store().SetInt("key" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().GetInt("key42", -1));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
