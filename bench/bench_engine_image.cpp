// Downloaded-image decoding: time and peak memory of each hostile file next to a normal icon.
// peak_MB is the most heap memory one decode held at once above what was held before it (every
// malloc of this program is counted, the decoders' own included). A decompression bomb must stay
// near the normal icon's figure, far from the hundreds of megabytes its header claims.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/net/ImageDecoder.h"
#include "tests/engine/net/ImageFixtures.h"

// ---- counting allocator: glibc's own functions under the standard names ----
// (not under a sanitizer, which brings its own allocator: peak_MB then reads 0)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEMLO_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZEMLO_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef ZEMLO_COUNT_ALLOCATIONS
#define ZEMLO_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};
}  // namespace

#if ZEMLO_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
void Add(void* p) {
  if (p == nullptr) return;
  const long long now = g_inUse += static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
void Sub(void* p) {
  if (p != nullptr) g_inUse -= static_cast<long long>(malloc_usable_size(p));
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  Add(p);
  return p;
}
void* calloc(size_t a, size_t b) {
  void* p = __libc_calloc(a, b);
  Add(p);
  return p;
}
void* realloc(void* old, size_t n) {
  Sub(old);
  void* p = __libc_realloc(old, n);
  Add(p != nullptr ? p : (n == 0 ? nullptr : old));
  return p;
}
void free(void* p) {
  Sub(p);
  __libc_free(p);
}
void* memalign(size_t align, size_t n) {
  void* p = __libc_memalign(align, n);
  Add(p);
  return p;
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n) {
  *out = memalign(align, n);
  return *out != nullptr ? 0 : ENOMEM;
}
}
#endif

namespace {

void Decode(benchmark::State& state, const std::string& file) {
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  eng::ImageLimits limits;  // an icon's: 1024 a side, 4 MB decoded
  bool decoded = false;
  const long long before = g_inUse.load();
  g_peak = before;
  for (auto _ : state) {
    auto d = eng::DecodeImage(bytes, limits);
    decoded = d.ok();
    benchmark::DoNotOptimize(d.rgba.data());
  }
  state.counters["peak_MB"] = double(g_peak.load() - before) / (1024.0 * 1024.0);
  state.counters["bytes"] = double(bytes.size());
  state.counters["decoded"] = decoded ? 1 : 0;
}

BENCHMARK_CAPTURE(Decode, icon_png_128, test::PngOf(128, 128));
BENCHMARK_CAPTURE(Decode, icon_png_1024, test::PngOf(1024, 1024));
BENCHMARK_CAPTURE(Decode, icon_jpeg_1024, test::JpegOf(1024, 1024));
BENCHMARK_CAPTURE(Decode, png_bkgd_past_the_end, test::PngBkgdPastTheEnd());
BENCHMARK_CAPTURE(Decode, png_20000_square, test::PngHuge());
BENCHMARK_CAPTURE(Decode, png_truncated, test::PngTruncated());
BENCHMARK_CAPTURE(Decode, png_endless_warnings, test::PngEndlessWarnings());
BENCHMARK_CAPTURE(Decode, jpeg_claiming_30000, test::JpegClaiming(30000));
BENCHMARK_CAPTURE(Decode, svg_30000, test::SvgHuge());
BENCHMARK_CAPTURE(Decode, xcf, test::Xcf());

}  // namespace

BENCHMARK_MAIN();
