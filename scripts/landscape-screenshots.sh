#!/usr/bin/env bash
# Writes the level select, the puzzle screen and the win dialog of a new player at landscape window
# sizes in the three languages into docs/screenshots/landscape/LANG/WxH-NAME.png.
#
#   scripts/landscape-screenshots.sh [SIZE ...]     default: 1280x720 1920x1080
#
# Needs a built game (build/zemlo, or $ZEMLO_BUILD_DIR/zemlo).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${ZEMLO_BUILD_DIR:-$root/build}/zemlo"
[[ -x "$game" ]] || { echo "no $game: build first (scripts/build.sh)" >&2; exit 1; }
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1280x720 1920x1080)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for lang in en zh-CN zh-TW; do
  out="$root/docs/screenshots/landscape/$lang"
  mkdir -p "$out"
  for size in "${sizes[@]}"; do
    # Level 1 with its tutorial, solved; then level 2 as it opens.
    cat >"$work/script.txt" <<SCRIPT
wait 1.5
tap-ui UIEngine/windows/zemlo_mainwindow/btn_start
wait 1.5
shot $out/$size-level-select.png
tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item
wait 2
shot $out/$size-puzzle-tutorial.png
drag-car 0 3 1
wait 3
shot $out/$size-win-dialog.png
tap-ui UIEngine/message/messageBox/panel/btn1
wait 2
shot $out/$size-puzzle.png
quit
SCRIPT
    "$game" --headless --draw-only-shots --size "$size" --lang "$lang" --seed 1 \
      --data-dir "$work/data-$lang-$size" --script "$work/script.txt"
  done
  echo "$out: $(ls "$out" | wc -l) screenshots"
done
