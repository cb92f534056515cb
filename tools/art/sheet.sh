#!/usr/bin/env bash
# Lays PNGs out on one contact sheet (for looking at the art), on a two-tone background so that
# transparent edges show.   tools/art/sheet.sh OUT.png CELL_WIDTH FILE.png...
set -euo pipefail
out=$1 cell=$2; shift 2
cols=4 n=$# i=0
rows=$(( (n + cols - 1) / cols ))
w=$(( cols * cell )) h=$(( rows * cell ))
svg=$(mktemp --suffix=.svg)
trap 'rm -f "$svg"' EXIT
{
  echo "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='$w' height='$h'>"
  echo "<rect width='$w' height='$h' fill='#8fa3b8'/>"
  for f in "$@"; do
    x=$(( (i % cols) * cell )) y=$(( (i / cols) * cell ))
    [[ $(( (i + i / cols) % 2 )) -eq 0 ]] && echo "<rect x='$x' y='$y' width='$cell' height='$cell' fill='#e9edf2'/>"
    echo "<image x='$((x + 4))' y='$((y + 4))' width='$((cell - 8))' height='$((cell - 8))' preserveAspectRatio='xMidYMid meet' xlink:href='data:image/png;base64,$(base64 -w0 "$f")'/>"
    i=$((i + 1))
  done
  echo "</svg>"
} > "$svg"
rsvg-convert --unlimited -o "$out" "$svg"
