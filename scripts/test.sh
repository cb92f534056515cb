#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
#   scripts/test.sh              Release build in build/ (or $ZEMLO_BUILD_DIR)
#   scripts/test.sh --sanitize   ASan + UBSan build in build-asan/ (or $ZEMLO_SANITIZE_BUILD_DIR);
#                                any sanitizer report fails its test
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/bootstrap.sh"
# Nothing under test needs a display or a sound card.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

if [[ "${1:-}" == "--sanitize" ]]; then
  build="${ZEMLO_SANITIZE_BUILD_DIR:-$root/build-asan}"
  # -O1 keeps the instrumented build and run quick; benchmarks are not run here, so not built.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1" \
    -DZEMLO_SANITIZE=ON -DZEMLO_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
  export ASAN_OPTIONS="detect_leaks=1"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The random-stroke pass plays every 25th level here: instrumented games are slow, and the
  # Release suite covers the rest.
  export ZEMLO_STROKE_EVERY=25
  # Left out: the package test checks a Release package's dependencies (a sanitizer build links
  # libasan); and the real-window runs on Xvfb, whose exit leaves blocks allocated in an unloaded
  # GL driver module that LeakSanitizer cannot name (to be looked into).
  known='^(ShippingTest\.DebianPackageHoldsTheGameAndNamesItsRuntimePackages'
  known+='|WindowTest\.(MouseDragsWinLevelOneInARealWindowAndTheWindowShowsWhatHeadlessShows|AResizedWindowFollowsWithItsPictureAndItsMouse'
  known+='|TheWindowOpensAsItWasLeft))( |$)'
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 -E "$known"
  exit
fi

"$root/scripts/build.sh" Release
build="${ZEMLO_BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
