#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments on one data folder, ROUNDS times (default
# 1000), and checks after each kill that everything acknowledged survived. Runs the crash-loop test
# of the Release build in build/ (or $ZEMLO_BUILD_DIR); ZEMLO_CRASH_SEED repeats a run.
#   scripts/crashloop.sh [ROUNDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEMLO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" Release
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZEMLO_CRASH_ROUNDS="${1:-1000}"
exec "$build/tests/game_tests" --gtest_filter='CrashLoopTest.*'
