#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/ (or $ZEMLO_FUZZ_BUILD_DIR)
# and runs each for SECONDS (default 60), one after another, from its seed corpus in
# tests/fuzz/corpus/<target>/. New inputs go to a scratch corpus, never into the repository; a
# crash leaves its input as build-fuzz/findings/<target>/crash-* and fails the run.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# ZEMLO_FUZZ_JOBS=N runs N targets at once.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
"$root/scripts/bootstrap.sh"
build="${ZEMLO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1" \
  -DZEMLO_FUZZ=ON -DZEMLO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zemlo_fuzz

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for f in "$root"/tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local t="$1" dict=()
  local scratch="$build/scratch/$t" findings="$build/findings/$t"
  mkdir -p "$scratch" "$findings"
  case "$t" in
    fuzz_script) dict=(-dict="$root/tests/fuzz/script.dict") ;;
    fuzz_store_text|fuzz_image|fuzz_level_code) ;;
    *) dict=(-dict="$root/tests/fuzz/json.dict") ;;
  esac
  # Inputs up to 64 KiB; 2 GB of memory at most (a bigger allocation is a finding).
  if "$build/fuzz/$t" "$scratch" "$root/tests/fuzz/corpus/$t" "${dict[@]}" -max_total_time="$seconds" \
      -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=10 -artifact_prefix="$findings/" \
      -print_final_stats=1 >"$build/findings/$t.log" 2>&1; then
    echo "fuzz: $t: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/findings/$t.log" | grep -o '[0-9]*$') runs, no fault"
  else
    echo "fuzz: $t: FAILED (see $build/findings/$t.log)"
    tail -n 30 "$build/findings/$t.log"
    return 1
  fi
}

jobs="${ZEMLO_FUZZ_JOBS:-1}"
status=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [[ ${#pids[@]} -ge $jobs ]]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
