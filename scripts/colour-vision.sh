#!/usr/bin/env bash
# Renders the colour-vision check into docs/screenshots/colour-vision/: a busy 6x6 board (the daily
# puzzle of 2027-03-10), the level select with passed, new and locked levels, a win dialog with lit
# and unlit stars and a sheet of every car, each as seen with full colour vision and simulated with protanopia,
# deuteranopia and tritanopia (tools/art/cvd.py).
#
#   scripts/colour-vision.sh
#
# Needs a built game (build/zemlo, or $ZEMLO_BUILD_DIR/zemlo), python3 and rsvg-convert.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${ZEMLO_BUILD_DIR:-$root/build}/zemlo"
[[ -x "$game" ]] || { echo "no $game: build first (scripts/build.sh)" >&2; exit 1; }
out="$root/docs/screenshots/colour-vision"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
menu=UIEngine/windows/zemlo_mainwindow

cat > "$work/daily.txt" <<EOS
wait 1
tap-ui $menu/btn_daily
wait 2.5
shot $work/board.png
EOS
"$game" --headless --size 720x1280 --lang en --today 2027-03-10 --data-dir "$work/data-daily" \
  --script "$work/daily.txt" > "$work/daily.log" 2>&1 || { cat "$work/daily.log" >&2; exit 1; }

# Level 1 in its one move (three stars), level 2 in four moves against its par of two (fewer stars):
# that win dialog, then the level select with both passed, level 3 new and the rest locked.
cat > "$work/levels.txt" <<EOS
wait 1
tap-ui $menu/btn_start
wait 1.5
tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item
wait 1.5
drag-car 0 3 1
wait 3
tap-ui UIEngine/message/messageBox/panel/btn1
wait 1.5
drag-car 1 2 2
wait 0.5
drag-car 1 2 1
wait 0.5
drag-car 1 2 2
wait 0.5
drag-car 0 3 1
wait 3
shot $work/win-dialog.png
tap-ui UIEngine/message/messageBox/panel/btn2
wait 1.5
tap-ui $menu/btn_start
wait 1.5
shot $work/level-select.png
EOS
"$game" --headless --size 720x1280 --lang en --data-dir "$work/data-levels" \
  --script "$work/levels.txt" > "$work/levels.log" 2>&1 || { cat "$work/levels.log" >&2; exit 1; }

cars=()
for n in 2_1 2_2 2_3 2_4 2_5 2_6 2_7 2_8 3_1 3_2 3_3 3_4; do cars+=("$root/resources/Sprite/car/car_$n.png"); done
"$root/tools/art/sheet.sh" "$work/cars.png" 260 "${cars[@]}"

for name in board level-select win-dialog cars; do cp "$work/$name.png" "$out/$name.png"; done
python3 "$root/tools/art/cvd.py" "$out" "$out/board.png" "$out/level-select.png" "$out/win-dialog.png" "$out/cars.png"
echo "$out: $(ls "$out"/*.png | wc -l) pictures"
