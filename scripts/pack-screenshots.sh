#!/usr/bin/env bash
# Draws the level select with its packs into docs/screenshots/packs/: a player 160 levels in (the
# first packs passed with mixed stars, the next level in "6×6 Hard 1"), as the menu's Start opens
# it and after a tap on the "5×5" tab; at 720 x 1280 in the three languages and at 1280 x 720 in
# English. The progress is written into a fresh store before each run. Uses the Release build.
# Look at every picture before committing it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEMLO_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots/packs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

seed() {  # DATA-DIR: 160 levels passed, 3 stars on most, 2 or 1 on some
  mkdir -p "$1"
  python3 - "$1/store.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS entries(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID")
passed = 160
stars = "".join("%d|" % (2 if i % 7 == 2 else 1 if i % 7 == 5 else 3) for i in range(passed))
for key, value in (("Zemlo_record", "1|" * passed), ("Zemlo_stars", stars)):
    db.execute("INSERT OR REPLACE INTO entries(key, type, value) VALUES(?, 3, ?)", (key.encode(), value.encode()))
db.commit()
PY
}

shots() {  # SIZE LANG NAME
  local data="$work/data-$1-$2"
  seed "$data"
  cat > "$work/s.txt" <<EOS
wait 1
tap-ui UIEngine/windows/zemlo_mainwindow/btn_start
wait 1.5
shot $out/$3.png
tap-ui UIEngine/windows/zemlo_cpwindow/packs/sv/list/pack1
wait 1
shot $out/$3-5x5.png
quit
EOS
  "$build/zemlo" --headless --size "$1" --lang "$2" --script "$work/s.txt" --data-dir "$data" > "$work/log" 2>&1 ||
    { cat "$work/log" >&2; exit 1; }
  echo "pack-screenshots: $out/$3.png, $out/$3-5x5.png"
}

for lang in zh-CN zh-TW en; do shots 720x1280 "$lang" "level-select-$lang"; done
shots 1280x720 en "level-select-1280x720-en"
