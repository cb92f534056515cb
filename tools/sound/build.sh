#!/bin/sh
# Regenerate resources/sound/*.ogg from tools/sound/synth.py.
#   tools/sound/build.sh            synthesise, encode, verify
# Needs Debian's /usr/bin/python3 with python3-numpy and vorbis-tools
# (oggenc, oggdec). Output is deterministic: same sources, same files.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dest="$root/resources/sound"
py=/usr/bin/python3

for tool in oggenc oggdec; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool (apt-get install vorbis-tools)" >&2; exit 1; }
done
"$py" -c 'import numpy' 2>/dev/null || { echo "missing numpy (apt-get install python3-numpy)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

"$py" "$here/synth.py" --out "$tmp/wav"

mkdir -p "$dest"
serial=7100
for wav in "$tmp"/wav/*.wav; do
    name=$(basename "$wav" .wav)
    serial=$((serial + 1))
    case "$name" in
        bgm*)
            # full-file loop points for players that honour them (SDL_mixer does)
            frames=$("$py" -c 'import sys, wave; print(wave.open(sys.argv[1]).getnframes())' "$wav")
            set -- -c "LOOPSTART=0" -c "LOOPLENGTH=$frames" ;;
        *)
            set -- ;;
    esac
    oggenc --quiet -q 4 --serial "$serial" -t "zemlo $name" "$@" -o "$tmp/$name.ogg" "$wav"
    mv "$tmp/$name.ogg" "$dest/$name.ogg"
done

"$py" "$here/check.py" "$dest"/0.ogg "$dest"/1.ogg "$dest"/2.ogg "$dest"/bgm0.ogg "$dest"/bgm1.ogg
