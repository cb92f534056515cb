#!/usr/bin/env bash
# The long pass of the random-stroke test: every shipped level played from the menu with seeded
# random raw strokes, the board checked after each one.
#   scripts/strokes.sh [STROKES_PER_LEVEL] [SEED] [JOBS]
# 100 strokes a level over the 1,000 shipped levels is 100,000 strokes. Plays copies of the
# programs in $ZEMLO_BUILD_DIR (default build/, every target built), so building may go on meanwhile.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEMLO_BUILD_DIR:-$root/build}"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp "$build/zemlo" "$build/tests/game_tests" "$copy/"
export ZEMLO_GAME="$copy/zemlo"
export ZEMLO_STROKE_EVERY=1 ZEMLO_STROKES="${1:-100}" ZEMLO_STROKE_SEED="${2:-$(date +%s)}" ZEMLO_STROKE_JOBS="${3:-4}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "strokes a level: $ZEMLO_STROKES, seed: $ZEMLO_STROKE_SEED, parallel games: $ZEMLO_STROKE_JOBS"
"$copy/game_tests" --gtest_filter='StrokeInvariantTest.*'
