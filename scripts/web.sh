#!/usr/bin/env bash
# The game in a browser: builds the static site into build-web/site/ (or $ZEMLO_WEB_DIR/site).
#   scripts/web.sh                 installs what is missing, builds the browser libraries (once),
#                                  the game and the site
#   scripts/web.sh --serve [PORT]  serves the site on http://127.0.0.1:PORT/ (8080 by default)
#   scripts/web.sh --test          builds the site, then plays it in headless Chromium (tests/web)
#   scripts/web.sh --bench         builds the site, then measures it beside the native game
#   scripts/web.sh --screenshots   builds the site, then draws docs/screenshots/web/
# The site is plain files: any static host serves it as it is, no special headers needed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${ZEMLO_WEB_DIR:-$root/build-web}"
site="$out/site"
native="${ZEMLO_BUILD_DIR:-$root/build}"

if [[ "${1:-}" == "--serve" ]]; then
  [[ -f "$site/index.html" ]] || "${BASH_SOURCE[0]}"
  exec node "$root/tests/web/serve.mjs" "$site" "${2:-8080}"
fi

# What the browser build needs beside the native one: emscripten, the Debian source tools
# (dpkg-dev, tcl for SQLite's one-file source), Chromium and npm for the browser test.
"$root/scripts/bootstrap.sh"
packages=(emscripten dpkg-dev tcl chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A machine may have its own Node.js with npm inside; Debian's comes in two packages.
command -v npm >/dev/null || missing+=(npm)
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  echo "web: installing ${missing[*]}"
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2> >(grep -v "^debconf: delaying" >&2)
fi
# Debian's node runs emscripten's tools with these (its own fetch off, acorn from Debian).
export NODE_OPTIONS=--no-experimental-fetch NODE_PATH=/usr/share/nodejs

prefix="$("$root/scripts/web-libs.sh")"
game="$out/game"
emcmake cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMLO_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$game" --parallel "$(nproc)"

# The home-screen icons are drawn from the car art by the native icon tool.
cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native" --target zemlo-icon >/dev/null
icons="$out/icons"
"$native/packaging/zemlo-icon" "$root/resources/Sprite/car/car_2_1.png" "$icons" 192 512

rm -rf "$site"
mkdir -p "$site/icons"
cp "$game/zemlo.html" "$site/index.html"
cp "$game/zemlo.js" "$game/zemlo.wasm" "$game/zemlo.data" "$site/"
cp "$icons/192x192/apps/zemlo.png" "$site/icons/zemlo-192.png"
cp "$icons/512x512/apps/zemlo.png" "$site/icons/zemlo-512.png"
cp "$root/packaging/web/manifest.webmanifest" "$site/"
# The files the package leaves out, fetched by the page when first wanted (cmake/Web.cmake).
later="$(sed -n 's/^set(ZEMLO_WEB_LATER \(.*\))$/\1/p' "$root/cmake/Web.cmake")"
for f in $later; do
  mkdir -p "$site/resources/$(dirname "$f")"
  cp "$root/resources/$f" "$site/resources/$f"
done
# The service worker's cache is named by what it holds, so a changed site replaces it.
version="$(cd "$site" && cat index.html zemlo.js zemlo.wasm zemlo.data manifest.webmanifest | sha256sum | cut -c1-16)"
sed "s/@VERSION@/$version/" "$root/packaging/web/sw.js" >"$site/sw.js"
echo "web: the site is in $site (version $version)"

case "${1:-}" in
  --test)
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
    unset NODE_OPTIONS
    node --test "$root/tests/web/"
    ;;
  --bench)
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
    unset NODE_OPTIONS
    node "$root/bench/web/measure.mjs" "$site" "$native/zemlo"
    ;;
  --screenshots)
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
    unset NODE_OPTIONS
    node "$root/tests/web/screenshots.mjs" "$root/docs/screenshots/web"
    ;;
  "") ;;
  *)
    echo "web: unknown option $1 (--serve [PORT], --test, --bench, --screenshots)" >&2
    exit 2
    ;;
esac
