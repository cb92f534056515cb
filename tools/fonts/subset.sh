#!/usr/bin/env bash
# Builds the game's fonts from Debian's Noto Sans CJK (fonts-noto-cjk), cut down to the characters
# the game can show: printable ASCII, Latin-1 punctuation and symbols, common CJK punctuation, every
# character of the texts under resources/table/ and of the strings in resources/**/*.json, and the
# fixed list in tools/fonts/extra.txt.
# The "-outside" fonts add the common Chinese characters, for text that comes from outside the game
# (the cross-promotion server's names): GB2312 level 1 (the 3,755 most used simplified characters,
# a superset of the 3,500 of the common-use list) and Big5's common set (0xA440-0xC67E, 5,401
# traditional characters). Texts that the UI fonts cannot draw are drawn with them.
#
#   tools/fonts/subset.sh          write resources/Fonts/zemlo.otf, zemlo-bold.otf,
#                                  zemlo-outside.otf and zemlo-bold-outside.otf
#
# Re-run it whenever texts are added. The output depends only on the inputs (sorted character list,
# source timestamps kept), so an unchanged text set gives byte-identical fonts.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out="$root/resources/Fonts"
regular=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
bold=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
# Face 2 of the collections is "Noto Sans CJK SC": its cmap covers Simplified and Traditional
# characters alike (all faces share one glyph set); SC picks the mainland glyph forms.
face=2
py=/usr/bin/python3

for f in "$regular" "$bold"; do
  [[ -f "$f" ]] || { echo "missing $f: apt-get install fonts-noto-cjk" >&2; exit 1; }
done
env -u PYTHONPATH -u PYTHONHOME "$py" -c 'import fontTools' 2>/dev/null ||
  { echo "fontTools missing for $py: apt-get install python3-fonttools" >&2; exit 1; }

mkdir -p "$out"
chars=$(mktemp)
outside=$(mktemp)
trap 'rm -f "$chars" "$outside"' EXIT

env -u PYTHONPATH -u PYTHONHOME "$py" - "$root" "$chars" "$outside" <<'PY'
import json, os, sys

root, dest, dest_outside = sys.argv[1], sys.argv[2], sys.argv[3]
found = set()

def add_text(text):
    found.update(text)

def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_of(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of(v)

def add_file(path, as_json):
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8", errors="replace").lstrip("\ufeff")
    add_text(text)  # the raw characters (what a coverage check reads)
    if as_json:
        try:
            for s in strings_of(json.loads(text)):  # and the decoded strings, \u escapes included
                add_text(s)
        except ValueError:
            pass

res = os.path.join(root, "resources")
table = os.path.join(res, "table")
for base, dirs, files in os.walk(res):
    dirs.sort()
    for name in sorted(files):
        path = os.path.join(base, name)
        in_table = os.path.commonpath([path, table]) == table
        if in_table:
            add_file(path, True)
        elif name.endswith(".json"):
            add_file(path, True)

with open(os.path.join(root, "tools", "fonts", "extra.txt"), encoding="utf-8") as f:
    for line in f:
        if not line.startswith("#"):
            add_text(line)

ranges = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2016), (0x2018, 0x201A), (0x201C, 0x201E),
          (0x2020, 0x2022), (0x2025, 0x2027), (0x2030, 0x2030), (0x2032, 0x2033), (0x2039, 0x203B), (0x20AC, 0x20AC),
          (0x2122, 0x2122), (0x2190, 0x2193), (0x3000, 0x3011), (0x3014, 0x301F), (0xFF01, 0xFF5E)]
for lo, hi in ranges:
    found.update(chr(c) for c in range(lo, hi + 1))

# Layout characters are not drawn; U+FFFD only appears for undecodable bytes.
keep = sorted(c for c in found if ord(c) >= 0x20 and c != "\ufffd" and not (0xD800 <= ord(c) <= 0xDFFF))
with open(dest, "w", encoding="utf-8") as f:
    f.write(" ".join("U+%04X" % ord(c) for c in keep))
print(f"{len(keep)} characters")

# The common Chinese sets, decoded from the codecs' tables (nothing is downloaded).
common = set()
for row in range(0xB0, 0xD8):  # GB2312 rows 16-55: level 1
    for cell in range(0xA1, 0xFF):
        try:
            common.add(bytes([row, cell]).decode("gb2312"))
        except UnicodeDecodeError:
            pass
for lead in range(0xA4, 0xC7):  # Big5 0xA440-0xC67E: the common characters
    for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
        if (lead << 8 | trail) > 0xC67E:
            continue
        try:
            common.add(bytes([lead, trail]).decode("big5"))
        except UnicodeDecodeError:
            pass
wide = sorted(set(keep) | {c for c in common if len(c) == 1})
with open(dest_outside, "w", encoding="utf-8") as f:
    f.write(" ".join("U+%04X" % ord(c) for c in wide))
print(f"{len(wide)} characters for outside text")
PY

subset() {
  local src=$1 dst=$2 list=${3:-$chars}
  env -u PYTHONPATH -u PYTHONHOME "$py" -m fontTools.subset "$src" --font-number="$face" \
    --unicodes-file="$list" --output-file="$dst" \
    --layout-features='kern,liga,locl,vert,vrt2,halt,palt,ccmp' --no-hinting --desubroutinize \
    --name-IDs='*' --name-languages='*' --notdef-outline --drop-tables+=DSIG
}
subset "$regular" "$out/zemlo.otf"
subset "$bold" "$out/zemlo-bold.otf"
subset "$regular" "$out/zemlo-outside.otf" "$outside"
subset "$bold" "$out/zemlo-bold-outside.otf" "$outside"
# Name what the source faces cannot draw, so a text that needs another font does not go unnoticed.
env -u PYTHONPATH -u PYTHONHOME "$py" - "$chars" "$out/zemlo.otf" "$out/zemlo-bold.otf" <<'PY'
import sys
from fontTools.ttLib import TTFont
wanted = {int(u[2:], 16) for u in open(sys.argv[1]).read().split()}
for path in sys.argv[2:]:
    missing = sorted(wanted - set(TTFont(path).getBestCmap()))
    if missing:
        print(f"{path.rsplit('/', 1)[-1]}: no glyph in Noto Sans CJK for " + " ".join("U+%04X" % c for c in missing))
PY
cp /usr/share/doc/fonts-noto-cjk/copyright "$out/LICENSE-NotoSansCJK.txt"
ls -l "$out"/*.otf | awk '{print $5, $9}'
