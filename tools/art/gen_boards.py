# Usage: /usr/bin/python3 tools/art/gen_boards.py   (writes the pictures of assets/datajson/boards.json)
"""The board skins: 9 x 10 grid, river with its inscription, palace diagonals, position marks, frame.

Which boards there are comes from the game's boards table, assets/datajson/boards.json: every row's
"sprite" is drawn with the river in simplified characters and, when its "sprite_tw" is another
name, again in traditional ones. How each looks is the entry of SKINS under its sprite; a new row
needs one there.

Geometry shared with the scene (keep in step with assets/MANIFEST.md): the picture is 520 x 576,
the points are 56 px apart, the top-left point (file a, Black's back rank) sits at (36, 36), so
point (col c, row r) is at (36 + 56 c, 36 + 56 r) and, relative to the picture's centre,
x = 56 (c - 4), y = 56 (4.5 - r) with y up.
"""

import json
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

import xqart as xa

W, H = 520, 576
CELL = 56
OX, OY = 36, 36
SS = 4  # supersampling of the line layer

BOARDS = os.path.join(xa.ASSETS, "datajson", "boards.json")

SKINS = {
    # sprite: texture, line colour, text colour, frame colours, seed
    "pad1": dict(kind="wood", light=(236, 196, 136), dark=(196, 140, 82), line=(84, 46, 22),
                 text=(110, 58, 28), frame=(120, 66, 30), frame_dark=(78, 40, 18), seed=11),
    "pad2": dict(kind="paper", base=(240, 228, 200), fiber=(214, 196, 160), line=(52, 62, 44),
                 text=(70, 86, 58), frame=(190, 178, 108), frame_dark=(128, 120, 62), seed=22),
    "pad3": dict(kind="wood", light=(122, 54, 36), dark=(74, 28, 20), line=(232, 198, 128),
                 text=(226, 186, 110), frame=(52, 20, 14), frame_dark=(28, 10, 8), seed=33),
    "pad4": dict(kind="jade", light=(168, 208, 182), dark=(96, 150, 122), line=(26, 64, 46),
                 text=(30, 80, 56), frame=(58, 96, 78), frame_dark=(30, 56, 44), seed=44),
}

RIVER = {"sc": ("楚", "河", "汉", "界"), "tw": ("楚", "河", "漢", "界")}


def px(c, r):
    return OX + CELL * c, OY + CELL * r


def texture(spec, g):
    if spec["kind"] == "wood":
        rgb = xa.wood(W, H, g, spec["light"], spec["dark"], rings=6.0, warp=0.8, grain=0.45)
        # A gentle vignette keeps the eye in the middle.
    elif spec["kind"] == "paper":
        rgb = xa.paper(W, H, g, spec["base"], spec["fiber"], fibers=900)
    else:
        n = xa.fbm(W, H, g, cell=160, octaves=5, persistence=0.6)
        veins = np.abs(np.sin((n * 7.0 + xa.fbm(W, H, g, cell=70, octaves=3) * 2.0) * np.pi))
        veins = 1 - np.clip(veins * 4.0, 0, 1)
        rgb = xa.lerp_color(spec["light"], spec["dark"], np.clip(0.65 * n + 0.15, 0, 1))
        rgb = rgb * (1 - 0.25 * veins[..., None]) + 0.25 * veins[..., None] * 0.95
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    d = np.sqrt(((xx - W / 2) / (W * 0.75)) ** 2 + ((yy - H / 2) / (H * 0.75)) ** 2)
    rgb = rgb * (1.0 - 0.18 * np.clip(d, 0, 1) ** 2)[..., None]
    return rgb


def line_layer():
    """Grid, palace, position marks and the double border, as an antialiased mask."""

    def fn(d, s):
        def L(p, q, w):
            d.line([(p[0] * s, p[1] * s), (q[0] * s, q[1] * s)], fill=255, width=int(w * s))

        lw = 1.6
        for r in range(10):
            L(px(0, r), px(8, r), lw)
        for c in range(9):
            if c in (0, 8):
                L(px(c, 0), px(c, 9), lw)
            else:
                L(px(c, 0), px(c, 4), lw)
                L(px(c, 5), px(c, 9), lw)
        for r0 in (0, 7):
            L(px(3, r0), px(5, r0 + 2), lw)
            L(px(5, r0), px(3, r0 + 2), lw)
        # Border: the grid's own edge thicker, and a heavy outer line a few px outside.
        x0, y0 = px(0, 0)
        x1, y1 = px(8, 9)
        for (p, q) in (((x0, y0), (x1, y0)), ((x0, y1), (x1, y1)), ((x0, y0), (x0, y1)),
                       ((x1, y0), (x1, y1))):
            L(p, q, 2.4)
        o = 6
        d.rectangle([(x0 - o) * s, (y0 - o) * s, (x1 + o) * s, (y1 + o) * s], outline=255,
                    width=int(3.2 * s))
        # Position marks at the cannon and soldier points: small corners, open towards the point.
        gap, arm = 4, 10
        marks = [(1, 2), (7, 2), (1, 7), (7, 7)] + [(c, r) for r in (3, 6) for c in (0, 2, 4, 6, 8)]
        for c, r in marks:
            cx, cy = px(c, r)
            for sx in (-1, 1):
                if (c == 0 and sx < 0) or (c == 8 and sx > 0):
                    continue
                for sy in (-1, 1):
                    ax, ay = cx + sx * gap, cy + sy * gap
                    L((ax, ay), (ax + sx * arm, ay), 1.6)
                    L((ax, ay), (ax, ay + sy * arm), 1.6)

    return xa.supersampled(W, H, SS, fn)


def frame_layer(canvas, spec, g):
    """A carved frame band round the picture with a bevel."""
    band = 8
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    dist = np.minimum(np.minimum(xx, W - 1 - xx), np.minimum(yy, H - 1 - yy))
    inside = np.clip(band - dist, 0, 1)  # 1 in the band
    frame_rgb = xa.wood(W, H, g, spec["frame"], spec["frame_dark"], rings=20.0, warp=0.4,
                        grain=0.5)
    if spec["kind"] == "paper":
        # Bamboo: segments with nodes along the band.
        seg = (np.mod(xx + yy * 0.0, 96) < 3) | (np.mod(yy, 96) < 3)
        frame_rgb = xa.lerp_color(spec["frame"], spec["frame_dark"],
                                  0.3 + 0.4 * xa.aniso_noise(W, H, g, 40, 2)) * (
                                      1 - 0.35 * seg[..., None])
    # Bevel: light on the outer top-left, dark inner bottom-right edges.
    t = np.clip(dist / band, 0, 1)
    shade = 1.15 - 0.35 * t
    frame_rgb = frame_rgb * shade[..., None]
    layer = xa.rgba(frame_rgb, inside)
    xa.over(canvas, layer)
    # A thin dark groove where the band meets the playing surface, and a soft inner shadow.
    groove = np.clip(1 - np.abs(dist - band - 0.5), 0, 1)
    xa.paint(canvas, groove, (0, 0, 0), 0.45)
    inner = xa.blur(np.clip(band + 6 - dist, 0, 1) * (dist >= band), 3)
    xa.paint(canvas, inner, (0, 0, 0), 0.18)


def river_text(canvas, spec, chars):
    cy = (px(0, 4)[1] + px(0, 5)[1]) // 2
    cols = (1.5, 2.5, 5.5, 6.5)
    layer = np.zeros((H, W), np.float32)
    for ch, c in zip(chars, cols):
        cx = OX + CELL * c
        layer = np.maximum(layer, xa.text_mask(ch, xa.FONT_UKAI, 40, (W, H), (cx, cy + 1),
                                               stroke=1))
    # Carved look: a light lip below, the ink itself on top.
    light = (255, 255, 255) if spec["kind"] != "wood" or spec["light"][0] > 150 else (0, 0, 0)
    xa.paint(canvas, xa.shift(layer, 1, 1), light, 0.25)
    xa.paint(canvas, layer, spec["text"], 0.9)


def make(name, spec, river):
    g = xa.rng(spec["seed"])
    canvas = xa.rgba(texture(spec, g))
    lines = line_layer()
    # Lines are inked, with a faint lighter lip to suggest they are scored into the surface.
    lip = (255, 255, 255) if name != "pad3" else (0, 0, 0)
    xa.paint(canvas, xa.shift(lines, 1, 1), lip, 0.18)
    xa.paint(canvas, lines, spec["line"], 0.92)
    river_text(canvas, spec, river)
    frame_layer(canvas, spec, g)
    img = xa.to_image(canvas).convert("RGB")
    return img


def boards():
    """The rows of the boards table: (sprite, traditional-lettered sprite or None)."""
    with open(BOARDS, encoding="utf-8") as f:
        rows = json.load(f)
    out = []
    for row in rows:
        tw = row.get("sprite_tw", row["sprite"])
        out.append((row["sprite"], tw if tw != row["sprite"] else None))
    return out


def main():
    rows = boards()
    missing = [sprite for sprite, _ in rows if sprite not in SKINS]
    if missing:
        sys.exit("gen_boards.py: no look for %s in SKINS (one entry a board of %s)" %
                 (", ".join(missing), BOARDS))
    made = {}
    for name, tw in rows:
        spec = SKINS[name]
        made[name] = make(name, spec, RIVER["sc"])
        xa.save(made[name], name, colors=0)
        if tw:
            xa.save(make(name, spec, RIVER["tw"]), tw, colors=0)
    return made


if __name__ == "__main__":
    main()
