#!/usr/bin/env python3
"""Writes the SVG sources of the sprite families that share one drawing with different colours or
glyphs: buttons, round buttons, level cells, badges and icons. Edit this file, not the generated
art/ui/button_*.svg, art/ui/round_*.svg, art/level/*.svg, art/icon/*.svg; then run
tools/art/families.py && tools/art/render.sh.

Units are design units (the PNGs are rendered at two pixels a unit)."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "art")

# face top, face bottom, lip, outline
COLOURS = {
    "green":  ("#8de86a", "#4cc23f", "#2f8f30", "#23702a"),
    "orange": ("#ffc65a", "#ff9a1f", "#d0660f", "#a8500c"),
    "blue":   ("#7cc8ff", "#3a93f0", "#2462c0", "#1b4d99"),
    "red":    ("#ff8a7a", "#f0443c", "#b82430", "#8f1b26"),
    "yellow": ("#fff07a", "#ffcc22", "#d99a0f", "#a8740a"),
    "purple": ("#c9a0ff", "#9a5ef0", "#6a34c0", "#522799"),
    "grey":   ("#e4e9f0", "#b3bdcb", "#86929f", "#68737f"),
}


def write(rel, body, w, h, note):
    path = os.path.join(ART, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                f'  <!-- {note} (written by tools/art/families.py) -->\n{body}</svg>\n')


def grad(gid, top, bottom, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (f'  <defs><linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>\n')


# ---------------------------------------------------------------- stroke lettering (no fonts needed)
# Centre-line glyphs in a 10 x 14 box; drawn with round caps so they read as chunky rounded letters.
GLYPHS = {
    "A": ("M0 14L5 0L10 14M2 9H8", 10), "D": ("M0 0V14H4C8 14 10 11 10 7C10 3 8 0 4 0Z", 10),
    "E": ("M9 0H0V14H9M0 7H7", 9), "H": ("M0 0V14M10 0V14M0 7H10", 10), "N": ("M0 14V0L10 14V0", 10),
    "O": ("M5 0C8 0 10 3 10 7C10 11 8 14 5 14C2 14 0 11 0 7C0 3 2 0 5 0Z", 10),
    "T": ("M0 0H10M5 0V14", 10), "W": ("M0 0L3 14L6.5 4L10 14L13 0", 13),
}


def lettering(text, x, y, height, colour, outline, weight=0.32, spacing=0.55):
    """Letters of `text` from the top-left (x, y), `height` tall; returns SVG and the width used."""
    k = height / 14
    sw = height * weight
    out, cx = [], x
    for ch in text:
        d, gw = GLYPHS[ch]
        out.append((d, cx))
        cx += (gw + 14 * spacing) * k
    width = cx - x - 14 * spacing * k
    svg = ""
    for stroke, extra in ((outline, sw * 0.6), (colour, 0)):
        for d, gx in out:
            svg += (f'  <path d="{d}" transform="translate({gx:.2f} {y:.2f}) scale({k:.4f})" fill="none" stroke="{stroke}" '
                    f'stroke-width="{(sw + extra) / k:.3f}" stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg, width


def centred_lettering(text, cx, cy, height, colour, outline, weight=0.32):
    _, w = lettering(text, 0, 0, height, colour, outline, weight)
    svg, _ = lettering(text, cx - w / 2, cy - height / 2, height, colour, outline, weight)
    return svg


# ---------------------------------------------------------------- buttons
def button(name, c):
    top, bottom, lip, line = c
    body = grad("face", top, bottom)
    body += (f'  <rect x="2" y="10" width="196" height="88" rx="36" fill="{lip}" stroke="{line}" stroke-width="3"/>\n'
             f'  <rect x="2" y="2" width="196" height="88" rx="36" fill="url(#face)" stroke="{line}" stroke-width="3"/>\n'
             f'  <rect x="5.5" y="5.5" width="189" height="81" rx="32.5" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>\n'
             f'  <rect x="20" y="10" width="160" height="22" rx="11" fill="#ffffff" opacity="0.38"/>\n')
    write(f"ui/button_{name}", body, 200, 100,
          f"Wide {name} button, nine-slice (48 / 42 / 48 / 38 units); the darker lip below gives the press depth")


def round_button(name, c):
    top, bottom, lip, line = c
    body = grad("face", top, bottom)
    body += (f'  <circle cx="60" cy="66" r="56" fill="{lip}" stroke="{line}" stroke-width="3"/>\n'
             f'  <circle cx="60" cy="58" r="56" fill="url(#face)" stroke="{line}" stroke-width="3"/>\n'
             f'  <circle cx="60" cy="58" r="52" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>\n'
             f'  <ellipse cx="60" cy="26" rx="34" ry="12" fill="#ffffff" opacity="0.38"/>\n')
    write(f"ui/round_{name}", body, 120, 126, f"Round {name} button for an icon; the icon sits at (60, 58)")


# ---------------------------------------------------------------- icons (96 x 96)
def glyph_icon(name, paths, note):
    """A white glyph with a navy under-shadow, to sit on a coloured button."""
    shadow = paths.replace("#fff", "#1e3366")
    body = (f'  <g opacity="0.35" transform="translate(0 4)">\n{shadow}  </g>\n'
            f'{paths}')
    write(f"icon/{name}", body, 96, 96, note)


W = "#fff"
ST = f'fill="none" stroke="{W}" stroke-linecap="round" stroke-linejoin="round"'

GEAR = "".join(
    f'<rect x="40" y="6" width="16" height="24" rx="4" fill="{W}" transform="rotate({a} 48 48)"/>' for a in range(0, 360, 45))

ICONS = {
    "settings": (f'  {GEAR}\n  <circle cx="48" cy="48" r="29" fill="{W}"/>\n  <circle cx="48" cy="48" r="11" fill="#5a78c0"/>\n',
                 "Settings gear"),
    "sound_on": (f'  <path d="M14 38H28L46 22V74L28 58H14Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>\n'
                 f'  <path d="M58 36C63 42 63 54 58 60M67 27C77 38 77 58 67 69" {ST} stroke-width="7"/>\n',
                 "Sound on: a speaker with waves"),
    "sound_off": (f'  <path d="M14 38H28L46 22V74L28 58H14Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>\n'
                  f'  <path d="M58 36L80 60M80 36L58 60" {ST} stroke-width="8"/>\n',
                  "Sound off: a speaker with a cross"),
    "music_on": (f'  <path d="M36 66V22L76 14V58" {ST} stroke-width="8"/>\n'
                 f'  <ellipse cx="27" cy="68" rx="12" ry="9" fill="{W}" transform="rotate(-20 27 68)"/>\n'
                 f'  <ellipse cx="67" cy="60" rx="12" ry="9" fill="{W}" transform="rotate(-20 67 60)"/>\n',
                 "Music on: two joined notes"),
    "music_off": (f'  <path d="M36 66V22L76 14V58" {ST} stroke-width="8"/>\n'
                  f'  <ellipse cx="27" cy="68" rx="12" ry="9" fill="{W}" transform="rotate(-20 27 68)"/>\n'
                  f'  <ellipse cx="67" cy="60" rx="12" ry="9" fill="{W}" transform="rotate(-20 67 60)"/>\n'
                  f'  <path d="M14 14L82 82" stroke="#1e3366" stroke-width="16" stroke-linecap="round" opacity="0.5"/>\n'
                  f'  <path d="M14 14L82 82" {ST} stroke-width="9"/>\n',
                  "Music off: the notes struck through"),
    "vibrate_on": (f'  <rect x="32" y="14" width="32" height="68" rx="8" fill="{W}"/>\n'
                   f'  <rect x="37" y="22" width="22" height="46" rx="3" fill="#5a78c0"/>\n'
                   f'  <path d="M22 32L14 40L22 48L14 56M74 32L82 40L74 48L82 56" {ST} stroke-width="5"/>\n',
                   "Vibration on: a shaking phone"),
    "vibrate_off": (f'  <rect x="32" y="14" width="32" height="68" rx="8" fill="{W}"/>\n'
                    f'  <rect x="37" y="22" width="22" height="46" rx="3" fill="#5a78c0"/>\n'
                    f'  <path d="M14 14L82 82" stroke="#1e3366" stroke-width="16" stroke-linecap="round" opacity="0.5"/>\n'
                    f'  <path d="M14 14L82 82" {ST} stroke-width="9"/>\n',
                    "Vibration off: the phone struck through"),
    "back": (f'  <path d="M40 20L14 48L40 76M16 48H80" {ST} stroke-width="13"/>\n', "Back arrow, pointing left"),
    "next": (f'  <path d="M56 20L82 48L56 76M80 48H16" {ST} stroke-width="13"/>\n', "Next arrow, pointing right"),
    "home": (f'  <path d="M12 46L48 14L84 46" {ST} stroke-width="10"/>\n'
             f'  <path d="M22 44V80H40V60H56V80H74V44L48 22Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>\n',
             "Home: a house"),
    "restart": (f'  <path d="M76 50A28 28 0 1 1 66 28.5" {ST} stroke-width="12"/>\n'
                f'  <path d="M80 40L53 37.5L72 14Z" fill="{W}" stroke="{W}" stroke-width="5" stroke-linejoin="round"/>\n',
                "Restart: a circular arrow"),
    "close": (f'  <path d="M24 24L72 72M72 24L24 72" {ST} stroke-width="15"/>\n', "Close: a bold X"),
    "share": (f'  <path d="M28 48L68 24M28 48L68 72" {ST} stroke-width="7"/>\n'
              f'  <circle cx="26" cy="48" r="13" fill="{W}"/><circle cx="70" cy="22" r="13" fill="{W}"/><circle cx="70" cy="74" r="13" fill="{W}"/>\n',
              "Share: three linked dots"),
    "leaderboard": (f'  <rect x="10" y="44" width="24" height="38" rx="4" fill="{W}"/>\n'
                    f'  <rect x="36" y="22" width="24" height="60" rx="4" fill="{W}"/>\n'
                    f'  <rect x="62" y="54" width="24" height="28" rx="4" fill="{W}"/>\n'
                    f'  <path d="M48 6L51 12.5L58 13.3L52.8 18L54.2 25L48 21.5L41.8 25L43.2 18L38 13.3L45 12.5Z" fill="{W}"/>\n',
                    "Leaderboard: a podium with a star"),
    "globe": (f'  <circle cx="48" cy="48" r="34" {ST} stroke-width="7"/>\n'
              f'  <ellipse cx="48" cy="48" rx="14" ry="34" {ST} stroke-width="6"/>\n'
              f'  <path d="M16 36H80M16 60H80M48 14V82" {ST} stroke-width="6"/>\n',
              "Language: a globe"),
    "help": (f'  <path d="M32 34C32 22 40 16 49 16C59 16 66 23 66 32C66 44 50 45 50 58" {ST} stroke-width="12"/>\n'
             f'  <circle cx="50" cy="77" r="8" fill="{W}"/>\n', "Help: a question mark"),
    "more": (f'  <rect x="14" y="14" width="30" height="30" rx="8" fill="{W}"/><rect x="52" y="14" width="30" height="30" rx="8" fill="{W}"/>\n'
             f'  <rect x="14" y="52" width="30" height="30" rx="8" fill="{W}"/><rect x="52" y="52" width="30" height="30" rx="8" fill="{W}"/>\n',
             "More games: four tiles"),
    "play": (f'  <path d="M30 16L80 48L30 80Z" fill="{W}" stroke="{W}" stroke-width="10" stroke-linejoin="round"/>\n',
             "Play: a triangle"),
    "rate": (f'  <path d="M48 80C30 66 12 54 12 34C12 22 21 14 31 14C38 14 44 18 48 24C52 18 58 14 65 14C75 14 84 22 84 34C84 54 66 66 48 80Z" fill="{W}"/>\n',
             "Rate the game: a heart"),
}


def colour_icons():
    coin = ('  <defs><radialGradient id="c" cx="0.4" cy="0.35" r="0.75"><stop offset="0" stop-color="#fff6b0"/>'
            '<stop offset="0.55" stop-color="#ffcf2e"/><stop offset="1" stop-color="#f0a010"/></radialGradient></defs>\n'
            '  <circle cx="48" cy="52" r="40" fill="#c0780a"/>\n'
            '  <circle cx="48" cy="47" r="40" fill="url(#c)" stroke="#c0780a" stroke-width="3"/>\n'
            '  <circle cx="48" cy="47" r="30" fill="none" stroke="#e89a14" stroke-width="4"/>\n'
            '  <path d="M48 26L53.5 38L66.5 39.5L56.8 48.3L59.6 61.2L48 54.6L36.4 61.2L39.2 48.3L29.5 39.5L42.5 38Z" fill="#fff3b8" stroke="#e08a10" stroke-width="2.5" stroke-linejoin="round"/>\n'
            '  <ellipse cx="33" cy="24" rx="10" ry="5" fill="#ffffff" opacity="0.6" transform="rotate(-30 33 24)"/>\n')
    write("icon/coin", coin, 96, 96, "Coin: a gold coin with a star")
    bulb = ('  <defs><radialGradient id="b" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#fffde0"/>'
            '<stop offset="0.6" stop-color="#ffe34a"/><stop offset="1" stop-color="#ffb81a"/></radialGradient></defs>\n'
            '  <path d="M48 6C66 6 78 19 78 36C78 48 71 55 66 61C63 64 62 67 62 71H34C34 67 33 64 30 61C25 55 18 48 18 36C18 19 30 6 48 6Z" fill="url(#b)" stroke="#d98b10" stroke-width="3.5" stroke-linejoin="round"/>\n'
            '  <path d="M38 44L44 52L48 42L52 52L58 44" fill="none" stroke="#ff9a1f" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>\n'
            '  <rect x="33" y="71" width="30" height="9" rx="4" fill="#9aa6bd" stroke="#5d6a85" stroke-width="2.5"/>\n'
            '  <rect x="36" y="79" width="24" height="9" rx="4" fill="#b8c2d6" stroke="#5d6a85" stroke-width="2.5"/>\n'
            '  <path d="M42 91H54" stroke="#5d6a85" stroke-width="4" stroke-linecap="round"/>\n'
            '  <ellipse cx="36" cy="22" rx="8" ry="5" fill="#ffffff" opacity="0.75" transform="rotate(-35 36 22)"/>\n')
    write("icon/hint", bulb, 96, 96, "Hint: a glowing light bulb")
    video = ('  <rect x="6" y="22" width="60" height="52" rx="12" fill="#d23a52"/>\n'
             '  <rect x="6" y="18" width="60" height="52" rx="12" fill="#ff5a6e" stroke="#b82440" stroke-width="3"/>\n'
             '  <path d="M66 38L90 24V64L66 50Z" fill="#ff5a6e" stroke="#b82440" stroke-width="3" stroke-linejoin="round"/>\n'
             '  <path d="M28 32L50 44L28 56Z" fill="#ffffff" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>\n'
             '  <rect x="14" y="23" width="36" height="6" rx="3" fill="#ffffff" opacity="0.35"/>\n')
    write("icon/video", video, 96, 96, "Rewarded video: a red film camera with a play sign")
    star = "M48 6L60 31L87.5 34.8L67.5 54L72.3 81.3L48 68.3L23.7 81.3L28.5 54L8.5 34.8L36 31Z"
    write("icon/star", (f'  <path d="{star}" fill="#d98b10" transform="translate(0 4)"/>\n'
                        f'  <path d="{star}" fill="#ffcf2e" stroke="#d98b10" stroke-width="4" stroke-linejoin="round"/>\n'
                        '  <path d="M48 16L55.5 33L42 34Z" fill="#fff6c0"/>\n'), 96, 96, "Star, lit (rating prompt, level stars)")
    write("icon/star_empty", (f'  <path d="{star}" fill="#7c879c" transform="translate(0 4)"/>\n'
                              f'  <path d="{star}" fill="#c9d1de" stroke="#8a95aa" stroke-width="4" stroke-linejoin="round"/>\n'),
          96, 96, "Star, unlit")
    lock = ('  <path d="M30 44V32C30 21 38 13 48 13C58 13 66 21 66 32V44" fill="none" stroke="#8a95aa" stroke-width="10"/>\n'
            '  <path d="M30 44V32C30 21 38 13 48 13C58 13 66 21 66 32V44" fill="none" stroke="#dfe5ee" stroke-width="5"/>\n'
            '  <rect x="18" y="44" width="60" height="44" rx="10" fill="#c0780a"/>\n'
            '  <rect x="18" y="40" width="60" height="44" rx="10" fill="#ffc933" stroke="#c0780a" stroke-width="3"/>\n'
            '  <circle cx="48" cy="58" r="6" fill="#8a5406"/><path d="M48 60V72" stroke="#8a5406" stroke-width="6" stroke-linecap="round"/>\n'
            '  <rect x="24" y="45" width="48" height="6" rx="3" fill="#ffffff" opacity="0.45"/>\n')
    write("icon/lock", lock, 96, 96, "Padlock, gold")
    tick = ('  <circle cx="48" cy="51" r="40" fill="#23702a"/>\n'
            '  <circle cx="48" cy="47" r="40" fill="#4cc23f" stroke="#23702a" stroke-width="3"/>\n'
            f'  <path d="M28 48L42 62L68 34" {ST} stroke-width="12"/>\n')
    write("icon/tick", tick, 96, 96, "Tick in a green disc")
    for name, text, c in (("badge_new", "NEW", COLOURS["red"]), ("badge_hot", "HOT", COLOURS["orange"]),
                          ("badge_ad", "AD", COLOURS["purple"])):
        w = 88 if len(text) == 3 else 64
        body = grad("face", c[0], c[1])
        body += (f'  <rect x="2" y="6" width="{w - 4}" height="32" rx="16" fill="{c[2]}"/>\n'
                 f'  <rect x="2" y="2" width="{w - 4}" height="32" rx="16" fill="url(#face)" stroke="{c[3]}" stroke-width="2.5"/>\n')
        body += centred_lettering(text, w / 2, 18, 15, "#ffffff", c[3], 0.26)
        write(f"icon/{name}", body, w, 40, f'Badge with the word {text}')


def level_cells():
    def tile(c, extra, note, name, glow=False):
        top, bottom, lip, line = c
        body = grad("face", top, bottom)
        if glow:
            body += '  <rect x="1" y="1" width="138" height="138" rx="32" fill="#fff3a0" opacity="0.9"/>\n'
        body += (f'  <rect x="8" y="16" width="124" height="118" rx="26" fill="{lip}" stroke="{line}" stroke-width="3"/>\n'
                 f'  <rect x="8" y="8" width="124" height="118" rx="26" fill="url(#face)" stroke="{line}" stroke-width="3"/>\n'
                 f'  <rect x="11.5" y="11.5" width="117" height="111" rx="22.5" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>\n'
                 f'  <rect x="24" y="15" width="92" height="18" rx="9" fill="#ffffff" opacity="0.33"/>\n')
        write(f"level/{name}", body + extra, 140, 140, note)
    star = "M0 -11L3.2 -4.4L10.5 -3.4L5.2 1.7L6.5 8.9L0 5.5L-6.5 8.9L-5.2 1.7L-10.5 -3.4L-3.2 -4.4Z"
    stars = "".join(f'  <path d="{star}" transform="translate({x} {y})" fill="#ffd23c" stroke="#b8740a" stroke-width="2" stroke-linejoin="round"/>\n'
                    for x, y in ((44, 104), (70, 100), (96, 104)))
    tick = ('  <circle cx="118" cy="24" r="17" fill="#23702a"/><circle cx="118" cy="22" r="17" fill="#4cc23f" stroke="#ffffff" stroke-width="3"/>\n'
            f'  <path d="M110 22L116 28L127 16" {ST} stroke-width="5"/>\n')
    tile(COLOURS["blue"], stars + tick, "Level cell, passed: blue tile with three stars and a tick; the number goes in the middle",
         "cell_passed")
    play = f'  <path d="M62 96L82 106L62 116Z" fill="#ffffff" stroke="#ffffff" stroke-width="5" stroke-linejoin="round"/>\n'
    tile(COLOURS["orange"], play, "Level cell, the new level: glowing orange tile with a play mark", "cell_new", glow=True)
    tile(COLOURS["blue"], "", "Level cell, open: plain blue tile", "cell_open")
    pad = ('  <g transform="translate(42 34) scale(0.58)">\n'
           '  <path d="M30 44V32C30 21 38 13 48 13C58 13 66 21 66 32V44" fill="none" stroke="#6f7a8c" stroke-width="10"/>\n'
           '  <rect x="18" y="40" width="60" height="44" rx="10" fill="#8a95a6"/>\n'
           '  <circle cx="48" cy="58" r="6" fill="#5d6776"/><path d="M48 60V72" stroke="#5d6776" stroke-width="6" stroke-linecap="round"/>\n'
           '  </g>\n')
    tile(COLOURS["grey"], pad, "Level cell, locked: grey tile with a padlock", "cell_locked")
    # overlays for the list item's "new" and "lock" children
    body = grad("face", COLOURS["red"][0], COLOURS["red"][1])
    body += ('  <path d="M6 8H82L72 22L82 36H6Z" fill="#8f1b26" transform="translate(0 3)"/>\n'
             '  <path d="M6 6H82L72 20L82 34H6Z" fill="url(#face)" stroke="#8f1b26" stroke-width="2.5" stroke-linejoin="round"/>\n')
    body += centred_lettering("NEW", 40, 20, 14, "#ffffff", "#8f1b26", 0.26)
    write("level/new", body, 88, 42, "Marker of the next level to play: a red NEW ribbon")
    lock = ('  <g transform="translate(-4 -4) scale(0.75)">\n'
            '  <path d="M30 44V32C30 21 38 13 48 13C58 13 66 21 66 32V44" fill="none" stroke="#8a95aa" stroke-width="10"/>\n'
            '  <path d="M30 44V32C30 21 38 13 48 13C58 13 66 21 66 32V44" fill="none" stroke="#dfe5ee" stroke-width="5"/>\n'
            '  <rect x="18" y="44" width="60" height="44" rx="10" fill="#c0780a"/>\n'
            '  <rect x="18" y="40" width="60" height="44" rx="10" fill="#ffc933" stroke="#c0780a" stroke-width="3"/>\n'
            '  <circle cx="48" cy="58" r="6" fill="#8a5406"/><path d="M48 60V72" stroke="#8a5406" stroke-width="6" stroke-linecap="round"/>\n'
            '  </g>\n')
    write("level/lock", lock, 64, 64, "Marker of a locked level: a small gold padlock")


def main():
    for name, c in COLOURS.items():
        button(name, c)
        round_button(name, c)
    for name, (paths, note) in ICONS.items():
        glyph_icon(name, paths, note)
    colour_icons()
    level_cells()


if __name__ == "__main__":
    main()
