#!/usr/bin/env python3
"""Composes rendered sprites into screen mock-ups (SVG -> PNG) to judge the art in context.

    tools/art/mock.py OUT_DIR        writes OUT_DIR/<screen>.png for every mock-up below

Sprites are placed in design units (720 x 1280, origin top-left here), honouring each sprite's
pivot and nine-slice border from its .sprite.json, the way the game draws them.
"""
import base64, json, os, subprocess, sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPRITES = os.path.join(ROOT, "resources", "Sprite")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


class Mock:
    def __init__(self, w=720, h=1280):
        self.w, self.h, self.parts = w, h, []

    def info(self, name):
        png = os.path.join(SPRITES, name + ".png")
        with open(os.path.join(SPRITES, name + ".sprite.json")) as f:
            meta = json.load(f)
        pw, ph = png_size(png)
        with open(png, "rb") as f:
            data = base64.b64encode(f.read()).decode()
        return png, meta, pw, ph, "data:image/png;base64," + data

    def sprite(self, name, x, y, w=None, h=None, rot=0, opacity=1.0, sliced=None):
        """Draws a sprite with its pivot at (x, y); w/h default to its native size in units."""
        _, meta, pw, ph, href = self.info(name)
        ppu = meta.get("pixelsPerUnit", 2)
        w = pw / ppu if w is None else w
        h = ph / ppu if h is None else h
        px, py = meta["pivot"]
        left, top = -px * w, -(1 - py) * h
        bl, bb, br, bt = meta["border"]
        g = f'<g transform="translate({x} {y}) rotate({-rot})" opacity="{opacity}">'
        if sliced is None:
            sliced = any(meta["border"])
        if not sliced:
            g += f'<image x="{left}" y="{top}" width="{w}" height="{h}" preserveAspectRatio="none" href="{href}"/>'
        else:
            # nine-slice: source columns/rows in pixels, destination in units
            sx = [0, bl, pw - br, pw]
            sy = [0, bt, ph - bb, ph]
            dx = [left, left + bl / ppu, left + w - br / ppu, left + w]
            dy = [top, top + bt / ppu, top + h - bb / ppu, top + h]
            for i in range(3):
                for j in range(3):
                    sw, sh = sx[i + 1] - sx[i], sy[j + 1] - sy[j]
                    dw, dh = dx[i + 1] - dx[i], dy[j + 1] - dy[j]
                    if sw <= 0 or sh <= 0 or dw <= 0 or dh <= 0:
                        continue
                    g += (f'<svg x="{dx[i]}" y="{dy[j]}" width="{dw}" height="{dh}" '
                          f'viewBox="{sx[i]} {sy[j]} {sw} {sh}" preserveAspectRatio="none">'
                          f'<image width="{pw}" height="{ph}" href="{href}"/></svg>')
        self.parts.append(g + "</g>")

    def text(self, s, x, y, size=40, fill="#ffffff", stroke=None, weight="bold"):
        st = f' stroke="{stroke}" stroke-width="{size / 8}" paint-order="stroke"' if stroke else ""
        self.parts.append(f'<text x="{x}" y="{y}" font-family="Noto Sans CJK SC" font-weight="{weight}" '
                          f'font-size="{size}" fill="{fill}" text-anchor="middle" dominant-baseline="central"{st}>{s}</text>')

    def rect(self, x, y, w, h, fill, opacity=1.0):
        self.parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" opacity="{opacity}"/>')

    def save(self, out):
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
               f'viewBox="0 0 {self.w} {self.h}">' + "".join(self.parts) + "</svg>")
        tmp = out + ".svg"
        with open(tmp, "w") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "--unlimited", "-o", out, tmp], check=True)
        os.remove(tmp)


def puzzle(side=6):
    m = Mock()
    if os.path.exists(os.path.join(SPRITES, "ui/bg_game.png")):
        m.sprite("ui/bg_game", 360, 640, 720, 1280)
    else:
        m.rect(0, 0, 720, 1280, "#6cc6f0")
    cx, cy, allwh = 360, 660, 500
    u = allwh // side
    m.sprite("board/backdrop", cx, cy, allwh + 60, allwh + 60)
    x0, y0 = cx - allwh / 2 + u / 2, cy - allwh / 2 + u / 2
    for r in range(side):
        for c in range(side):
            m.sprite("board/cell", x0 + c * u, y0 + r * u, u, u)
    ex = 2 if side != 4 else 1
    edge = cx + allwh / 2 + 14
    up_len, down_len = ex * u + 20, (side - ex - 1) * u + 20
    m.sprite("board/up", edge, cy - allwh / 2 + up_len / 2 - 10, up_len, 20, rot=90)
    m.sprite("board/down", edge, cy + allwh / 2 - down_len / 2 + 10, down_len, 20, rot=90)
    m.sprite("board/exit", edge, y0 + ex * u, 20, u)
    m.sprite("board/exit_arrow", edge + 32, y0 + ex * u)
    s = 4 / side * 1.12
    k = u / 125 / s  # template art is 125 units a cell before the car scale
    def car(name, c, r, rot=0):
        m.sprite(name, x0 + c * u, y0 + r * u, rot=rot, w=png_size(os.path.join(SPRITES, name + ".png"))[0] / 2 * s * k,
                 h=125 * s * k)
    car("car/car_2_1", 2, ex)
    car("car/car_3_2", 3, 0, rot=270)
    car("car/car_2_3", 1, 5)
    car("car/car_2_5", 5, 3, rot=270)
    car("car/car_3_3", 0, 1, rot=270)
    car("car/car_2_8", 5, 0, rot=180)
    car("car/car_3_4", 0, 4, rot=90)
    car("car/car_2_6", 4, 4)
    m.sprite("tip/tip2", x0 + 4 * u, y0 + 5 * u, w=250 * s * k, h=125 * s * k)
    m.sprite("tip/arrow", x0 + 1 * u, y0 + 5 * u, rot=0)
    m.sprite("car/headLight", x0 + 4 * u + 0.5 * u, y0 + 4 * u, w=110 * s * k * 0.9, h=125 * s * k)
    m.sprite("emoji/bubble", x0 + 2 * u, y0 + ex * u - 80)
    m.sprite("emoji/happy", x0 + 2 * u, y0 + ex * u - 80)
    return m


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/zemlo-mock"
    os.makedirs(out, exist_ok=True)
    for name, fn in [("puzzle6", lambda: puzzle(6)), ("puzzle4", lambda: puzzle(4))] + EXTRA:
        try:
            fn().save(os.path.join(out, name + ".png"))
        except FileNotFoundError as e:
            print(f"{name}: skipped, missing {e.filename}")
    print("mock-ups in", out)


EXTRA = []
if __name__ == "__main__":
    main()
