#!/usr/bin/env bash
# Drives the whole game with EVENTS seeded random inputs (default 100000) and checks its state
# every few events. Runs the monkey test of the Release build in build/ (or $ZEMLO_BUILD_DIR);
# ZEMLO_MONKEY_SEED repeats a run.
#   scripts/monkey.sh [EVENTS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEMLO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" Release
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZEMLO_MONKEY_EVENTS="${1:-100000}"
exec "$build/tests/game_tests" --gtest_filter='MonkeyTest.*'
