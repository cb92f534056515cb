#!/usr/bin/env bash
# Renders the README's gallery: every screen of the game, headless at phone size (720 x 1280), in
# the three languages, into docs/screenshots/LANG/NN-SCREEN.png. Builds (Release) first.
# Look at every picture before committing it: a script that lost its way still writes PNGs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEMLO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" Release >/dev/null
out="$root/docs/screenshots"
work="$(mktemp -d)"

# The more-games list comes from the example catalogue (tools/promo/example) on a loopback server.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$root/tools/promo/serve" "$port" > "$work/promo.log" 2>&1 &
promo=$!
trap 'kill "$promo" 2>/dev/null; rm -rf "$work"' EXIT
python3 - "$port" <<'EOF'
import sys, time, urllib.request
for _ in range(50):
    try:
        urllib.request.urlopen("http://127.0.0.1:%s/" % sys.argv[1], timeout=1)
        break
    except OSError:
        time.sleep(0.1)
EOF

# One session of a new player, in screen pixels of a 720 x 1280 screen. OUT is the language's
# folder. Level 1 opens with its tutorial; level 2 is solved with a hint. The menu
# and the more-games list are taken after the levels, when the catalogue has long arrived.
cat > "$work/gallery.txt" <<'EOF'
wait 1
tap 360 965             # start
wait 1
tap 105 245             # level 1
wait 2
drag 235 497 485 497 0.4
wait 1
shot OUT/6-win.png
wait 2.5
shot OUT/6-win-dialog-3-stars.png
tap 232 768             # yes: the next level
wait 2
tap 612 980             # hint (the coin level 1's three stars earned)
wait 1.2
drag-car 1 2 2
wait 0.5
drag-car 0 3 1
wait 3.5
shot OUT/6-win-dialog-hint.png
tap 488 768             # no: back to the menu
wait 2
shot OUT/1-menu.png
tap 600 1105            # settings
wait 1
shot OUT/2-settings.png
tap 360 818             # more games
wait 1.5
shot OUT/8-more-games.png
key back
wait 1
key back
wait 1
tap 360 965             # start
wait 1
shot OUT/3-level-select.png
tap 445 245             # level 3
wait 2
shot OUT/4-puzzle.png
tap 570 980             # hint (the last coin)
wait 1.2
shot OUT/5-hint.png
key back
wait 1
key back
wait 1
show-window StarUI
wait 1
shot OUT/7-rating.png
key back
wait 1
show-window Zemlo_AboutUsWindow
wait 1
shot OUT/9-about.png
quit
EOF

for lang in zh-CN zh-TW en; do
  mkdir -p "$out/$lang"
  rm -f "$out/$lang"/*.png
  sed "s|OUT|$out/$lang|g" "$work/gallery.txt" > "$work/$lang.txt"
  if ! "$build/zemlo" --headless --size 720x1280 --lang "$lang" --seed 3 --script "$work/$lang.txt" \
      --promo-server "http://127.0.0.1:$port/" --data-dir "$work/data-$lang" > "$work/$lang.log" 2>&1; then
    cat "$work/$lang.log" >&2
    echo "screenshots: the $lang session failed" >&2
    exit 1
  fi
  echo "screenshots: $out/$lang ($(ls "$out/$lang" | wc -l) pictures)"
done
