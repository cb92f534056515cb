#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Zemlo need.
# Only missing packages are installed; when everything is present this is a quick no-op.
# Pass --tools to also install what the asset scripts in tools/ use (art, fonts, sound).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libsimdjson-dev  # the reference reader of bench_catalogue_size
  libpng-dev libjpeg-dev
  xvfb
  clang libclang-rt-14-dev  # the fuzz targets (libFuzzer) and their sanitizer runtimes
)
if [[ "${1:-}" == "--tools" ]]; then
  packages+=(librsvg2-bin optipng python3-fonttools fonts-noto-cjk vorbis-tools python3-numpy clang-format)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
for p in "${missing[@]}"; do
  echo "bootstrap: installing $p"
  $sudo apt-get install -y -qq --no-install-recommends "$p" >/dev/null 2> >(grep -v "^debconf: delaying" >&2)
done
