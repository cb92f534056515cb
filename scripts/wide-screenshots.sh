#!/usr/bin/env bash
# Writes screenshots of every screen and dialog at desktop and tablet-landscape window sizes into
# docs/screenshots/wide/<W>x<H>/: the menu, the about screen, the settings, more games (three entries served by a
# local cross-promotion server), the level select, the puzzle with its hint, the advert, the win
# celebration and dialog, the last level's dialog and the daily puzzle its first button opens.
#
#   scripts/wide-screenshots.sh [SIZE ...]     default: 1280x720 1920x1080
#
# Needs a built game (build/zemlo, or $ZEMLO_BUILD_DIR/zemlo) and python3 for the local server.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${ZEMLO_BUILD_DIR:-$root/build}/zemlo"
[[ -x "$game" ]] || { echo "no $game: build first (scripts/build.sh)" >&2; exit 1; }
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1280x720 1920x1080)

work=$(mktemp -d)
server=""
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The catalogue the more-games screen shows, on a local server.
mkdir -p "$work/www/table/Android/Google"
cat >"$work/www/table/Android/Google/InterpolateNew.txt" <<'EOF'
{"list":[
{"id":2001,"weight":10,"cn":"四季花园","hant":"四季花園","en":"Garden of Four Seasons","state":1,"web":"https://example.com/a","web_and":"https://example.com/a","filterApp":"{\"listInt\":[]}","pos":"{\"listInt\":[2]}"},
{"id":2002,"weight":9,"cn":"星空弹珠","hant":"星空彈珠","en":"Starlight Marbles","state":0,"web":"https://example.com/b","web_and":"https://example.com/b","filterApp":"{\"listInt\":[]}","pos":"{\"listInt\":[2]}"},
{"id":2003,"weight":8,"cn":"方块农场","hant":"方塊農場","en":"Block Farm","state":0,"web":"https://example.com/c","web_and":"https://example.com/c","filterApp":"{\"listInt\":[]}","pos":"{\"listInt\":[2]}"}
]}
EOF
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www" >/dev/null 2>&1 &
server=$!
sleep 0.5

# The shipped resources with settings that point at the server.
mkdir -p "$work/res"
for entry in "$root"/resources/*; do
  [[ "$(basename "$entry")" == settings.json ]] || ln -s "$entry" "$work/res/"
done
python3 - "$root/resources/settings.json" "$work/res/settings.json" "http://127.0.0.1:$port/" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
s["crossPromotion"]["baseUrl"] = sys.argv[3]
json.dump(s, open(sys.argv[2], "w"), indent=2)
PY

# Four levels of the shipped catalogue and their solutions, for the run to the last level.
python3 - "$root/resources/Models/models.txt" "$work/four.json" "$work/moves" <<'PY'
import json, sys
cps = json.load(open(sys.argv[1]))["cps"][:4]
json.dump({"cps": cps}, open(sys.argv[2], "w"))
with open(sys.argv[3], "w") as f:
    for cp in cps:
        f.write(" ".join(f"{s['index']},{s['targetX']},{s['targetY']}" for s in cp["steps"]) + "\n")
PY

M=UIEngine/windows/zemlo_mainwindow
G=UIEngine/windows/zemlo_gamewindow
yes=UIEngine/message/messageBox/panel/btn1
for size in "${sizes[@]}"; do
  out="$root/docs/screenshots/wide/$size"
  mkdir -p "$out"
  {
    echo "wait 1"; echo "wait-net"; echo "wait 1"; echo "shot $out/01-menu.png"
    echo "show-window Zemlo_AboutUsWindow"; echo "wait 1"; echo "shot $out/11-about.png"; echo "key back"; echo "wait 1"
    echo "tap-ui $M/menu/set"; echo "wait 1"; echo "shot $out/02-settings.png"
    echo "tap-ui $M/setting/fit/panel/btnMore"; echo "wait 2"; echo "shot $out/03-more-games.png"
    echo "key back"; echo "wait 1"; echo "tap-ui $M/setting/fit/panel/btnClose"; echo "wait 1"
    echo "tap-ui $M/btn_start"; echo "wait 1.5"; echo "shot $out/04-level-select.png"
    echo "tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item"; echo "wait 1.5"; echo "shot $out/05-puzzle-hint.png"
    echo "drag-car 0 3 1"; echo "wait 0.5"; echo "shot $out/06-win-celebration.png"
    echo "wait 2.5"; echo "shot $out/07-win-dialog.png"
    echo "tap-ui $yes"; echo "wait 1.5"; echo "shot $out/08-puzzle.png"
    # Two hints paid with coins (the first-launch one and level 1's three stars'), each ended by a
    # move off it, then the advert.
    echo "tap-ui $G/btn_tip"; echo "wait 1"; echo "drag-car 1 2 1"; echo "wait 0.5"
    echo "tap-ui $G/btn_tip"; echo "wait 1"; echo "drag-car 1 2 0"; echo "wait 0.5"
    echo "tap-ui $G/btn_tip"; echo "wait 0.5"; echo "shot $out/09-advert.png"
  } >"$work/screens.txt"
  "$game" --headless --draw-only-shots --size "$size" --lang en --seed 1 --resources "$work/res" \
    --data-dir "$work/data-$size" --script "$work/screens.txt"
  {
    echo "wait 1.5"; echo "tap-ui $M/btn_start"; echo "wait 1.5"
    echo "tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item"; echo "wait 1.5"
    n=$(wc -l <"$work/moves") i=0
    while read -r line; do
      i=$((i + 1))
      for move in $line; do echo "drag-car ${move//,/ }"; done
      echo "wait 3"
      # The last level's dialog: every level cleared, the daily puzzle instead of a next level.
      if [[ $i -eq $n ]]; then echo "shot $out/10-last-level.png"; fi
      echo "tap-ui $yes"; echo "wait 0.4"
    done <"$work/moves"
    echo "wait 1.5"; echo "shot $out/12-daily-after-the-last-level.png"
  } >"$work/four.txt"
  "$game" --headless --draw-only-shots --size "$size" --lang en --seed 1 --resources "$work/res" \
    --data-dir "$work/data4-$size" --catalogue "$work/four.json" --script "$work/four.txt"
  echo "$out: $(ls "$out" | wc -l) screenshots"
done
