#!/usr/bin/env bash
# Renders every art/**/*.svg into resources/Sprite/**/*.png at 2x (one design unit = two pixels;
# less where art/manifest.txt says zoom=) and writes the name.sprite.json beside each PNG from it.
#
#   tools/art/render.sh            render everything
#   tools/art/render.sh car/car_2_1 ui/panel   render only these (paths under art/, no .svg)
#   tools/art/render.sh --check    render into a scratch folder and fail if the committed files differ
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
art="$root/art"
out="$root/resources/Sprite"
manifest="$art/manifest.txt"
zoom=2

command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: apt-get install librsvg2-bin" >&2; exit 1; }
command -v optipng >/dev/null || { echo "optipng missing: apt-get install optipng" >&2; exit 1; }

check=0
if [[ "${1:-}" == "--check" ]]; then
  check=1
  shift
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

# Manifest lines: PATTERN PIVOT_X PIVOT_Y [BORDER_L BORDER_B BORDER_R BORDER_T] [ppu=N]
# PATTERN is a shell glob over the path under art/ without .svg; the first matching line wins.
# Borders are in PNG pixels (nine-slice), pivot in 0..1 of the image with the origin bottom-left.
# ppu=N overrides the pixels per unit written to the .sprite.json (the PNG is still rendered at 2x).
# zoom=Z renders that art at Z pixels a unit instead of 2 (and makes Z the default pixels per unit,
# so the sprite keeps its size in units).
patterns=() settings=()
while read -r -a f; do
  [[ ${#f[@]} -eq 0 || "${f[0]}" == \#* ]] && continue
  ppu="" z=$zoom nums=()
  for tok in "${f[@]:1}"; do
    if [[ "$tok" == ppu=* ]]; then ppu=${tok#ppu=}
    elif [[ "$tok" == zoom=* ]]; then z=${tok#zoom=}
    else nums+=("$tok"); fi
  done
  patterns+=("${f[0]}")
  settings+=("${nums[0]:-0.5} ${nums[1]:-0.5} ${nums[2]:-0} ${nums[3]:-0} ${nums[4]:-0} ${nums[5]:-0} ${ppu:-$z} $z")
done < "$manifest"

settings_for() {
  local name=$1 i
  for i in "${!patterns[@]}"; do
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    if [[ "$name" == ${patterns[$i]} ]]; then
      echo "${settings[$i]}"
      return
    fi
  done
  echo "0.5 0.5 0 0 0 0 $zoom $zoom"
}

render_one() {
  local name=$1 svg="$art/$1.svg"
  [[ -f "$svg" ]] || { echo "no such source: $svg" >&2; return 1; }
  local png="$out/$name.png" json="$out/$name.sprite.json"
  mkdir -p "$(dirname "$png")"
  local px py bl bb br bt ppu z
  read -r px py bl bb br bt ppu z <<< "$(settings_for "$name")"
  rsvg-convert --zoom="$z" --format=png --output="$png" "$svg"
  # The same pixels in fewer bytes (the browser build downloads every sprite): colour type and
  # depth stay as rendered, only the compression and the metadata chunks change.
  optipng -quiet -o5 -nc -nb -np -strip all "$png"
  printf '{"pixelsPerUnit": %s, "pivot": [%s, %s], "border": [%d, %d, %d, %d]}\n' \
    "$ppu" "$px" "$py" "$bl" "$bb" "$br" "$bt" > "$json"
}

if [[ $# -gt 0 ]]; then
  names=("$@")
else
  mapfile -t names < <(cd "$art" && find . -name '*.svg' | sed 's|^\./||; s|\.svg$||' | LC_ALL=C sort)
fi

for name in "${names[@]}"; do
  render_one "$name"
done
echo "rendered ${#names[@]} sprites into ${out#"$root"/}"

if [[ $check -eq 1 ]]; then
  if diff -r "$out" "$root/resources/Sprite" >/dev/null; then
    echo "committed sprites are up to date"
  else
    diff -rq "$out" "$root/resources/Sprite" >&2 || true
    echo "committed sprites differ from the sources: run tools/art/render.sh" >&2
    exit 1
  fi
fi
