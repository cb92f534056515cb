#!/usr/bin/env python3
"""Writes the SVG sources of the large pictures: the main-menu background (city, park and a
three-lane road), the road strip alone, the puzzle-screen background, the logo, the win effects and
the frame animations of the promoted apps (Sprite/<id>/0NN, one folder per row of table/Interpolate).
Edit this file, then run tools/art/scenes.py && tools/art/render.sh."""
import math, os, random, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from families import ART, GLYPHS, write, grad  # noqa: E402

GLYPHS.update({
    "Z": ("M0 0H10L0 14H10", 10),
    "e": ("M0.8 9.6H9.4C9.4 7 7.6 5 5 5C2.4 5 0.6 7.1 0.6 9.6C0.6 12.1 2.5 14 5.1 14C6.8 14 8.1 13.4 9 12.3", 10),
    "m": ("M0 14V5M0 8.4C0 6.3 1.4 5 3.1 5C4.8 5 6 6.3 6 8.4V14M6 8.4C6 6.3 7.2 5 8.9 5C10.6 5 12 6.3 12 8.4V14", 12),
    "l": ("M1 0V14", 2),
    "o": ("M5 5C7.8 5 10 7 10 9.5C10 12 7.8 14 5 14C2.2 14 0 12 0 9.5C0 7 2.2 5 5 5Z", 10),
})

ROAD_LANE = 150  # RandomCar.roadWidth: lanes at -150, 0 and 150 units from the road's centre line


def road(y0, width=720):
    """A three-lane road whose centre line is at y0, 450 units of asphalt plus kerbs."""
    top, h = y0 - 1.5 * ROAD_LANE, 3 * ROAD_LANE
    s = (f'  <rect x="0" y="{top - 26}" width="{width}" height="{h + 52}" fill="#cfd6e2"/>\n'
         f'  <rect x="0" y="{top - 26}" width="{width}" height="8" fill="#e9edf3"/>\n'
         f'  <rect x="0" y="{top - 8}" width="{width}" height="8" fill="#9aa4b5"/>\n'
         f'  <rect x="0" y="{top + h}" width="{width}" height="8" fill="#9aa4b5"/>\n'
         f'  <rect x="0" y="{top}" width="{width}" height="{h}" fill="#4a5470"/>\n'
         f'  <rect x="0" y="{top + 10}" width="{width}" height="5" fill="#f5f7fb"/>\n'
         f'  <rect x="0" y="{top + h - 15}" width="{width}" height="5" fill="#f5f7fb"/>\n')
    for k in (1, 2):
        y = top + k * ROAD_LANE - 3
        s += "".join(f'  <rect x="{x}" y="{y}" width="48" height="6" rx="3" fill="#ffd23c"/>\n'
                     for x in range(-12, width, 84))
    return s


def tree(x, y, r):
    return (f'  <ellipse cx="{x}" cy="{y + r * 0.9}" rx="{r * 0.9}" ry="{r * 0.3}" fill="#2f7a3a" opacity="0.35"/>\n'
            f'  <rect x="{x - r * 0.12}" y="{y}" width="{r * 0.24}" height="{r * 0.8}" fill="#8a5a36"/>\n'
            f'  <circle cx="{x}" cy="{y - r * 0.2}" r="{r}" fill="#3fae4f"/>\n'
            f'  <circle cx="{x - r * 0.3}" cy="{y - r * 0.5}" r="{r * 0.45}" fill="#6fd36a"/>\n')


def skyline(base, rng):
    s, x = "", -10
    palette = ["#8fb3ea", "#a4c3f2", "#7aa0dd", "#b5cef5"]
    while x < 730:
        w, h = rng.randint(70, 120), rng.randint(160, 360)
        c = rng.choice(palette)
        s += f'  <rect x="{x}" y="{base - h}" width="{w}" height="{h + 4}" rx="6" fill="{c}"/>\n'
        for wy in range(base - h + 22, base - 30, 36):
            for wx in range(x + 14, x + w - 20, 26):
                s += f'  <rect x="{wx}" y="{wy}" width="12" height="18" rx="2" fill="#e8f1ff" opacity="0.75"/>\n'
        x += w + rng.randint(4, 16)
    return s


def menu_background():
    rng = random.Random(7)
    s = grad("sky", "#5ec8f7", "#bfe9ff")
    s += '  <rect width="720" height="1280" fill="url(#sky)"/>\n'
    for cx, cy, k in ((120, 140, 1.0), (560, 90, 0.8), (430, 260, 0.6)):
        s += (f'  <g fill="#ffffff" opacity="0.9" transform="translate({cx} {cy}) scale({k})">'
              '<ellipse cx="0" cy="0" rx="70" ry="28"/><circle cx="-25" cy="-18" r="30"/><circle cx="20" cy="-26" r="36"/></g>\n')
    s += skyline(420, rng)
    s += '  <rect x="0" y="400" width="720" height="880" fill="#7fd36e"/>\n'
    s += "".join(tree(x, 395, 30) for x in range(30, 720, 95))
    s += road(640)
    s += '  <rect x="0" y="880" width="720" height="400" fill="#7fd36e"/>\n'
    s += "".join(tree(x + 40, 930, 36) for x in range(0, 720, 130))
    s += '  <rect x="0" y="1010" width="720" height="270" fill="#6cc45e"/>\n'
    for i in range(40):
        x, y = rng.randint(10, 710), rng.randint(1020, 1270)
        s += f'  <circle cx="{x}" cy="{y}" r="{rng.randint(3, 6)}" fill="{rng.choice(["#ffffff", "#ffd23c", "#ff8ab0"])}"/>\n'
    write("ui/menu_bg", s, 720, 1280, "Main-menu background: sky, city, park and a three-lane road centred on the screen")
    write("ui/road", road(240), 720, 480,
          "Three-lane road strip, lanes 150 units apart around its centre line, for the menu's driving cars")


def game_background():
    s = grad("bg", "#7ed3f7", "#4aa8ea")
    s += ('  <defs><pattern id="dots" width="60" height="60" patternUnits="userSpaceOnUse">'
          '<rect x="6" y="6" width="20" height="20" rx="6" fill="#ffffff" opacity="0.08"/>'
          '<rect x="36" y="36" width="20" height="20" rx="6" fill="#ffffff" opacity="0.08"/></pattern></defs>\n'
          '  <rect width="720" height="1280" fill="url(#bg)"/>\n  <rect width="720" height="1280" fill="url(#dots)"/>\n')
    write("ui/bg_game", s, 720, 1280, "Puzzle-screen background: a blue gradient with soft tiles")
    s = grad("bar", "#4f7fd8", "#3a62bb")
    s += ('  <rect x="0" y="0" width="200" height="120" fill="#2a4387"/>\n'
          '  <rect x="0" y="0" width="200" height="112" fill="url(#bar)"/>\n'
          '  <rect x="0" y="104" width="200" height="4" fill="#8fb0f2" opacity="0.6"/>\n')
    write("ui/topbar", s, 200, 120, "Puzzle-screen title bar (stretches sideways; the level title sits in it)")


def logo():
    from families import lettering
    s = ('  <defs><linearGradient id="fill" gradientUnits="userSpaceOnUse" x1="0" y1="1" x2="0" y2="14"><stop offset="0" stop-color="#fff27a"/>'
         '<stop offset="0.55" stop-color="#ffc233"/><stop offset="1" stop-color="#ff8a1f"/></linearGradient></defs>\n')
    word, height, y = "Zemlo", 110, 46
    paths = []
    _, width = lettering(word, 0, 0, height, "#000", "#000", 0.26, 0.42)
    x = (600 - width) / 2 + 2
    k = height / 14
    cx = x
    for ch in word:
        d, gw = GLYPHS[ch]
        paths.append((d, cx))
        cx += (gw + 14 * 0.42) * k
    sw = height * 0.26 / k
    for stroke, extra, dy in (("#1e3366", 26, 10), ("#1e3366", 26, 0), ("#ffffff", 13, 0), ("url(#fill)", 0, 0)):
        for d, gx in paths:
            s += (f'  <path d="{d}" transform="translate({gx:.2f} {y + dy}) scale({k:.4f})" fill="none" stroke="{stroke}" '
                  f'stroke-width="{sw + extra / k:.3f}" stroke-linecap="round" stroke-linejoin="round"/>\n')
    # the red car racing out of the word, with speed lines
    s += ('  <g transform="translate(452 176) rotate(-6) scale(1.1)">\n'
          '    <path d="M-40 14H-96M-30 34H-80M-40 54H-90" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>\n'
          '    <rect x="-22" y="2" width="128" height="66" rx="22" fill="#1e3366"/>\n'
          '    <rect x="-14" y="-2" width="120" height="62" rx="20" fill="#e8352f" stroke="#1e3366" stroke-width="5"/>\n'
          '    <rect x="14" y="6" width="56" height="46" rx="12" fill="#2a3d66"/>\n'
          '    <rect x="24" y="12" width="34" height="34" rx="8" fill="#ff6e5e"/>\n'
          '    <rect x="-10" y="20" width="112" height="6" fill="#ffffff" opacity="0.9"/>\n'
          '    <rect x="-10" y="33" width="112" height="6" fill="#ffffff" opacity="0.9"/>\n'
          '    <ellipse cx="98" cy="8" rx="5" ry="7" fill="#fff7d1"/><ellipse cx="98" cy="50" rx="5" ry="7" fill="#fff7d1"/>\n'
          '  </g>\n')
    write("ui/logo", s, 600, 260, 'Game logo: the word "Zemlo" in chunky rounded letters with the red car')


def effects():
    rays = "".join(
        f'  <path d="M200 200L{200 + 200 * math.cos(math.radians(a - 7)):.1f} {200 + 200 * math.sin(math.radians(a - 7)):.1f}'
        f'A200 200 0 0 1 {200 + 200 * math.cos(math.radians(a + 7)):.1f} {200 + 200 * math.sin(math.radians(a + 7)):.1f}Z"/>\n'
        for a in range(0, 360, 30))
    s = ('  <defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff7b0" stop-opacity="0.95"/>'
         '<stop offset="1" stop-color="#ffd23c" stop-opacity="0"/></radialGradient></defs>\n'
         f'  <g fill="url(#g)">\n{rays}  </g>\n  <circle cx="200" cy="200" r="70" fill="url(#g)"/>\n')
    write("effect/rays", s, 400, 400, "Win effect: a turning sunburst behind the winning car")
    s = ('  <path d="M32 0C34 22 42 30 64 32C42 34 34 42 32 64C30 42 22 34 0 32C22 30 30 22 32 0Z" fill="#ffffff"/>\n'
         '  <circle cx="32" cy="32" r="8" fill="#fff6b0"/>\n')
    write("effect/sparkle", s, 64, 64, "Win effect: a four-pointed sparkle")
    shapes = [('<rect x="6" y="10" width="20" height="12" rx="3"/>', "#ff5c8a"),
              ('<circle cx="16" cy="16" r="9"/>', "#ffd23c"),
              ('<path d="M16 4L28 26H4Z"/>', "#4cc23f"),
              ('<rect x="10" y="4" width="12" height="24" rx="3" transform="rotate(30 16 16)"/>', "#3a93f0")]
    for i, (shape, c) in enumerate(shapes):
        write(f"effect/confetti_{i}", f'  <g fill="{c}">{shape}</g>\n', 32, 32, f"Win effect: confetti piece {i}")


def promo_frames():
    """Twelve frames for each promoted app of table/Interpolate; frame NN is Sprite/<id>/0NN (IntPos 2)."""
    def frame_icon(top, bottom, inner):
        return (grad("bg", top, bottom) +
                '  <rect x="4" y="8" width="112" height="112" rx="28" fill="#1e3366" opacity="0.3"/>\n'
                '  <rect x="4" y="4" width="112" height="112" rx="28" fill="url(#bg)" stroke="#ffffff" stroke-width="4"/>\n'
                + inner)
    for f in range(12):
        t = f / 12
        bob = math.sin(t * 2 * math.pi)
        # Tile Garden: four tiles and a flower that nods
        tiles = "".join(f'  <rect x="{x}" y="{y}" width="34" height="34" rx="8" fill="{c}"/>\n'
                        for x, y, c in ((22, 58, "#ffe27a"), (62, 58, "#ffb3c8"), (22, 84, "#b8f0a0"), (62, 84, "#a8dcff")))
        petals = "".join(f'  <ellipse cx="60" cy="{34 - 4 * bob:.1f}" rx="9" ry="15" fill="#ff6f9a" '
                         f'transform="rotate({a + 20 * bob:.1f} 60 {44 - 4 * bob:.1f})"/>\n' for a in range(0, 360, 72))
        inner = tiles + petals + f'  <circle cx="60" cy="{44 - 4 * bob:.1f}" r="8" fill="#ffd23c"/>\n'
        write(f"1001/0{f:02d}", frame_icon("#8de86a", "#3fae4f", inner), 120, 120, f"Tile Garden promotion, frame {f}")
        # Marble Quest: a marble rolls across a track and back
        mx = 30 + 60 * (0.5 - 0.5 * math.cos(t * 2 * math.pi))
        inner = ('  <path d="M18 92Q60 70 102 92" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.7"/>\n'
                 f'  <circle cx="{mx:.1f}" cy="{72 + 0.004 * (mx - 60) ** 2:.1f}" r="18" fill="#3ad1ff" stroke="#1e3366" stroke-width="3"/>\n'
                 f'  <circle cx="{mx - 6:.1f}" cy="{66 + 0.004 * (mx - 60) ** 2:.1f}" r="6" fill="#ffffff" opacity="0.8"/>\n'
                 '  <path d="M60 18L64 28L75 29L67 36L69 47L60 41L51 47L53 36L45 29L56 28Z" fill="#ffd23c"/>\n')
        write(f"1002/0{f:02d}", frame_icon("#c9a0ff", "#6a34c0", inner), 120, 120, f"Marble Quest promotion, frame {f}")
        # Sky Blocks: a block drops onto a stack
        by = 14 + 50 * min(1.0, t * 1.4)
        inner = ('  <rect x="26" y="88" width="68" height="20" rx="5" fill="#ff9a1f"/>\n'
                 '  <rect x="36" y="66" width="48" height="20" rx="5" fill="#4cc23f"/>\n'
                 f'  <rect x="42" y="{by:.1f}" width="36" height="20" rx="5" fill="#f0443c"/>\n'
                 '  <ellipse cx="92" cy="28" rx="14" ry="7" fill="#ffffff" opacity="0.9"/>\n')
        write(f"1003/0{f:02d}", frame_icon("#7cc8ff", "#2462c0", inner), 120, 120, f"Sky Blocks promotion, frame {f}")


if __name__ == "__main__":
    menu_background()
    game_background()
    logo()
    effects()
    promo_frames()
