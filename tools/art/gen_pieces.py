# Usage: /usr/bin/python3 tools/art/gen_pieces.py   (writes assets/Chess/*.png)
"""The fourteen pieces, their lift shadow, the target markers and the last-move markers.

A piece is a 56 x 56 picture of a 54 px wooden disc seen slightly from above: a darker rim shows
below the face, the face has a bevel, an inner ring and a character carved in a brush hand (AR PL
UKai) in red or black ink.
"""

import numpy as np
from PIL import Image

import xqart as xa

SIZE = 56
SS = 4
S = SIZE * SS
C = S / 2.0

RED_INK = (176, 28, 22)
BLACK_INK = (32, 34, 40)

PIECES = [
    # resource name, character, ink
    ("RedItem_Shuai", "帥", RED_INK), ("RedItem_Shi", "仕", RED_INK),
    ("RedItem_Xiang", "相", RED_INK), ("RedItem_Ma", "傌", RED_INK),
    ("RedItem_Ju", "俥", RED_INK), ("RedItem_Pao", "炮", RED_INK), ("RedItem_Bin", "兵", RED_INK),
    ("BlackItem_Shuai", "將", BLACK_INK), ("BlackItem_Shi", "士", BLACK_INK),
    ("BlackItem_Xiang", "象", BLACK_INK), ("BlackItem_Ma", "馬", BLACK_INK),
    ("BlackItem_Ju", "車", BLACK_INK), ("BlackItem_Pao", "砲", BLACK_INK),
    ("BlackItem_Bin", "卒", BLACK_INK),
]


def radial_shade(size, cx, cy, r, lx=-0.55, ly=-0.65):
    """Lambert-like shade of a shallow dome lit from the top left: 0 dark .. 1 bright."""
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float32)
    nx = (xx - cx) / r
    ny = (yy - cy) / r
    d = np.clip(nx * nx + ny * ny, 0, 1)
    nz = np.sqrt(1 - d * 0.35)
    l = np.array([lx, ly, 0.6], np.float32)
    l /= np.linalg.norm(l)
    return np.clip(nx * l[0] * 0.35 + ny * l[1] * 0.35 + nz * l[2], 0, 1)


def face_texture(g):
    rgb = xa.wood(S, S, g, (242, 214, 160), (214, 172, 110), rings=3.0, warp=0.5, grain=0.3)
    return rgb


def piece(char, ink, seed):
    g = xa.rng(seed)
    canvas = xa.new_canvas(S, S)
    R = 27 * SS  # outer radius of the disc (54 px)
    thick = 3.2 * SS  # visible edge below the face
    face_r = R - 1.2 * SS
    fcx, fcy = C, C - thick / 2
    bcx, bcy = C, C + (R - face_r) - thick / 2 + thick / 2
    # 1. The rim: the disc's side, darker wood, seen below the face.
    side = xa.disc((S, S), C, C + thick / 2 - 0.5 * SS, R - 0.5 * SS, ss=1)
    side_rgb = xa.wood(S, S, g, (168, 112, 58), (124, 76, 36), rings=5.0, grain=0.4)
    yy = np.linspace(0, 1, S, dtype=np.float32)[:, None] * np.ones((1, S), np.float32)
    side_rgb = side_rgb * (0.75 + 0.25 * (1 - yy))[..., None]
    xa.over(canvas, xa.rgba(side_rgb, side))
    # 2. The face with its own grain and a soft dome shade.
    face = xa.disc((S, S), fcx, fcy, face_r, ss=1)
    shade = radial_shade(S, fcx, fcy, face_r)
    frgb = face_texture(g) * (0.78 + 0.3 * shade)[..., None]
    xa.over(canvas, xa.rgba(frgb, face))
    # 3. Bevel at the face's edge: bright upper left, dark lower right.
    bevel_w = 3.2 * SS
    bevel = xa.ring((S, S), fcx, fcy, face_r, bevel_w, ss=1)
    yyy, xxx = np.mgrid[0:S, 0:S].astype(np.float32)
    ang = ((xxx - fcx) * -0.6 + (yyy - fcy) * -0.8) / face_r  # >0 towards the light
    xa.paint(canvas, bevel * np.clip(ang, 0, 1), (255, 248, 230), 0.55)
    xa.paint(canvas, bevel * np.clip(-ang, 0, 1), (90, 52, 20), 0.55)
    # 4. The carved inner ring in the side's ink.
    ring_r = face_r * 0.80
    groove = xa.ring((S, S), fcx, fcy, ring_r, 1.5 * SS, ss=1)
    xa.paint(canvas, xa.shift(groove, int(0.8 * SS), int(0.8 * SS)), (255, 240, 210), 0.5)
    xa.paint(canvas, groove, ink, 0.9)
    # 5. The character, carved: a light lip on the lower right, ink inside, a little shadow at the
    # upper left edge inside the cut.
    glyph = xa.text_mask(char, xa.FONT_BRUSH, int(33 * SS), (S, S), (fcx, fcy + 0.6 * SS),
                         stroke=int(0.5 * SS), ss=1)
    xa.paint(canvas, xa.shift(glyph, int(0.9 * SS), int(0.9 * SS)), (255, 244, 220), 0.65)
    xa.paint(canvas, glyph, ink, 1.0)
    inner_shadow = glyph * np.clip(glyph - xa.shift(glyph, int(0.8 * SS), int(0.8 * SS)), 0, 1)
    xa.paint(canvas, inner_shadow, (0, 0, 0), 0.35)
    # 6. A faint gloss on the upper left of the face.
    gloss = xa.blur(xa.disc((S, S), fcx - face_r * 0.35, fcy - face_r * 0.45, face_r * 0.45,
                            ss=1), 10 * SS)
    xa.paint(canvas, gloss * face, (255, 255, 245), 0.22)
    img = xa.to_image(canvas)
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def shadow():
    n = 64
    s = n * SS
    m = xa.disc((s, s), s / 2, s / 2, 26.5 * SS, ss=1)
    m = xa.blur(m, 3.5 * SS)
    c = xa.new_canvas(s, s)
    xa.paint(c, m, (20, 12, 6), 0.45)
    return xa.to_image(c).resize((n, n), Image.LANCZOS)


def select_glow():
    """A warm glow ring that can sit under a lifted piece."""
    n = 72
    s = n * SS
    r = xa.ring((s, s), s / 2, s / 2, 30 * SS, 3 * SS, ss=1)
    glow = xa.blur(r, 4 * SS)
    c = xa.new_canvas(s, s)
    xa.paint(c, glow, (255, 214, 90), 0.9)
    xa.paint(c, r, (255, 236, 150), 0.9)
    return xa.to_image(c).resize((n, n), Image.LANCZOS)


def target():
    """Marker of a legal target: a dot on an empty point, and a soft glow just outside a piece's
    edge, so that when the marker is drawn under the pieces a capturable piece shows a halo."""
    n = 72
    s = n * SS
    c = xa.new_canvas(s, s)
    glow = xa.ring((s, s), s / 2, s / 2, 32 * SS, 5 * SS, ss=1)
    xa.paint(c, xa.blur(glow, 2.5 * SS), (60, 200, 100), 0.45)
    halo = xa.blur(xa.disc((s, s), s / 2, s / 2, 9 * SS, ss=1), 3 * SS)
    xa.paint(c, halo, (30, 120, 60), 0.35)
    dot = xa.disc((s, s), s / 2, s / 2, 7 * SS, ss=1)
    xa.paint(c, dot, (46, 160, 84), 0.92)
    hl = xa.disc((s, s), s / 2 - 2 * SS, s / 2 - 2 * SS, 2.5 * SS, ss=1)
    xa.paint(c, xa.blur(hl, 1 * SS), (220, 255, 220), 0.7)
    return xa.to_image(c).resize((n, n), Image.LANCZOS)


def target_dot():
    n = 64
    s = n * SS
    c = xa.new_canvas(s, s)
    halo = xa.blur(xa.disc((s, s), s / 2, s / 2, 9 * SS, ss=1), 3 * SS)
    xa.paint(c, halo, (30, 120, 60), 0.35)
    xa.paint(c, xa.disc((s, s), s / 2, s / 2, 7 * SS, ss=1), (46, 160, 84), 0.9)
    return xa.to_image(c).resize((n, n), Image.LANCZOS)


def target_ring():
    n = 64
    s = n * SS
    c = xa.new_canvas(s, s)
    ring = xa.ring((s, s), s / 2, s / 2, 31 * SS, 3.2 * SS, ss=1)
    xa.paint(c, xa.blur(ring, 3 * SS), (200, 30, 20), 0.6)
    xa.paint(c, ring, (220, 50, 30), 0.9)
    return xa.to_image(c).resize((n, n), Image.LANCZOS)


def last_from():
    """Where the last move started: a small hollow circle."""
    n = 64
    s = n * SS
    c = xa.new_canvas(s, s)
    r = xa.ring((s, s), s / 2, s / 2, 11 * SS, 2.6 * SS, ss=1)
    xa.paint(c, xa.blur(r, 2 * SS), (10, 40, 80), 0.45)
    xa.paint(c, r, (40, 130, 220), 0.95)
    return xa.to_image(c).resize((n, n), Image.LANCZOS)


def last_to():
    """Where the last move landed: four corner brackets round the piece."""
    n = 64
    s = n * SS

    def fn(d, k):
        lo, hi = 2 * k, (n - 2) * k
        arm = 13 * k
        w = int(3 * k)
        for (x, y, sx, sy) in ((lo, lo, 1, 1), (hi, lo, -1, 1), (lo, hi, 1, -1), (hi, hi, -1, -1)):
            d.line([(x, y), (x + sx * arm, y)], fill=255, width=w)
            d.line([(x, y), (x, y + sy * arm)], fill=255, width=w)

    m = xa.supersampled(s, s, 1, lambda d, k: fn(d, SS))
    c = xa.new_canvas(s, s)
    xa.paint(c, xa.blur(m, 2 * SS), (10, 40, 80), 0.45)
    xa.paint(c, m, (40, 130, 220), 0.95)
    return xa.to_image(c).resize((n, n), Image.LANCZOS)


def main():
    for i, (name, ch, ink) in enumerate(PIECES):
        xa.save(piece(ch, ink, 100 + i), "Chess/" + name)
    xa.save(shadow(), "Chess/shadow")
    xa.save(select_glow(), "Chess/select_glow")
    xa.save(target(), "Chess/target")
    xa.save(target_dot(), "Chess/target_dot")
    xa.save(target_ring(), "Chess/target_ring")
    xa.save(last_from(), "Chess/last_from")
    xa.save(last_to(), "Chess/last_to")


if __name__ == "__main__":
    main()
