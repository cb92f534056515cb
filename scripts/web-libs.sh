#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2 and its image, font and mixer libraries,
# FreeType, HarfBuzz, libpng, libjpeg-turbo, zlib, SQLite) from Debian's own source packages with
# emscripten, into a prefix of static libraries. Emscripten's ports are not used: they download
# their sources, and Debian's emscripten keeps its cache read-only.
#
#   scripts/web-libs.sh            prints the prefix (building it first unless it is already there)
#
# The prefix lives in $ZEMLO_WEB_CACHE (default ~/.cache/zemlo-web), named by a key made of the
# emscripten version, the source package versions and this script, so a later run reuses it and a
# change of any of them builds a new one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype harfbuzz libpng1.6 libjpeg-turbo zlib sqlite3)

# apt-get source needs deb-src lines: the same mirrors and suites apt already uses for binaries.
ensure_deb_src() {
  local sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  if apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:'; then return; fi
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/zemlo-deb-src.sources >/dev/null
  elif [[ -f /etc/apt/sources.list ]]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/zemlo-deb-src.list >/dev/null
  fi
  $sudo apt-get update -qq >/dev/null
}

source_version() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }

ensure_deb_src
versions=""
for p in "${packages[@]}"; do versions+="$p=$(source_version "$p") "; done
emver="$(emcc --version | head -1)"
key="$(printf '%s\n%s\n' "$emver" "$versions" | cat - "${BASH_SOURCE[0]}" | sha256sum | cut -c1-16)"
cache="${ZEMLO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zemlo-web}"
prefix="$cache/prefix-$key"
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

echo "web-libs: building the browser libraries into $prefix" >&2
jobs="$(nproc)"
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
log="$work/build.log"
: >"$log"
cd "$work"
# Only the sources are wanted; a package's build dependencies are not.
for p in "${packages[@]}"; do apt-get source -qq "$p" >>"$log" 2>&1; done
src() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Debian's node needs these for emscripten's tools; configure checks run through node, or a
# cross-compiled probe program cannot run (libjpeg then reads a word size of 9).
export NODE_OPTIONS=--no-experimental-fetch NODE_PATH=/usr/share/nodejs
export CFLAGS="-O2" CXXFLAGS="-O2"
cmake_lib() {  # name source-dir [cmake options...]
  local name="$1" dir="$2"
  shift 2
  echo "web-libs: $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
  cmake --build "$work/build-$name" --parallel "$jobs" >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
  cmake --install "$work/build-$name" >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
}

# zlib: Debian's tarball lacks zconf.h (and the Windows resource file its CMake file wants), so
# it is compiled by hand.
echo "web-libs: zlib" >&2
z="$(src zlib)"
mkdir -p "$work/build-zlib"
cp "$z/zconf.h.in" "$work/build-zlib/zconf.h"
objs=()
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
  emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$work/build-zlib" -I"$z" -c "$z/$c.c" -o "$work/build-zlib/$c.o"
  objs+=("$work/build-zlib/$c.o")
done
emar rcs "$prefix/lib/libz.a" "${objs[@]}"
cp "$z/zlib.h" "$work/build-zlib/zconf.h" "$prefix/include/"
zlib=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

cmake_lib libpng "$(src libpng1.6)" "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF
cmake_lib libjpeg "$(src libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
cmake_lib freetype "$(src freetype)" "${zlib[@]}" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
cmake_lib harfbuzz "$(src harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
# No threads: the page then runs on any static host, without cross-origin isolation.
cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
cmake_lib sdl2-image "$(src libsdl2-image)" "${sdl[@]}" "${zlib[@]}" -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a"
cmake_lib sdl2-ttf "$(src libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=ON -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -Dharfbuzz_DIR="$prefix/lib/cmake/harfbuzz" \
  -Dharfbuzz_INCLUDE_DIRS="$prefix/include/harfbuzz" -Dharfbuzz_LIBRARIES="$prefix/lib/libharfbuzz.a"
# Sound is Ogg Vorbis (stb_vorbis inside SDL_mixer) and WAVE; nothing else is loaded.
cmake_lib sdl2-mixer "$(src libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# SQLite: its tree makes the one-file amalgamation with tclsh and a host compiler, which is then
# compiled for the browser (a single thread, no extensions loaded at run time, and no WAL: its
# shared-memory file cannot be mapped there; the rollback journal is as durable).
echo "web-libs: sqlite3" >&2
s="$(src sqlite3)"
mkdir -p "$work/build-sqlite3"
(cd "$work/build-sqlite3" && env -u CFLAGS -u CXXFLAGS "$s/configure" >>"$log" 2>&1 && make sqlite3.c >>"$log" 2>&1) ||
  { tail -40 "$log" >&2; exit 1; }
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c "$work/build-sqlite3/sqlite3.c" -o "$work/build-sqlite3/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite3/sqlite3.o"
cp "$work/build-sqlite3/sqlite3.h" "$prefix/include/"

# Header-only libraries come from the host's Debian packages; the cross compiler must not see the
# rest of /usr/include.
for h in glm nlohmann; do
  [[ -d /usr/include/$h ]] && cp -r "/usr/include/$h" "$prefix/include/"
done
printf '%s\n' "$versions" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
