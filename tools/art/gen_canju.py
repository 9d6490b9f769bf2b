# Usage: /usr/bin/python3 tools/art/gen_canju.py   (writes assets/UI/canju/*.png)
"""Puzzle panel pictures: the climb's background, the stepping stones of the path, the plate
under each level, the four level states and the two page turners.

A page is a mountain path: misty ridges rising to a lit summit, stepping stones from level to
level, and on each plate a piece standing on a pedestal. The open level glows red with a gold
marker above it, a solved one is gold and flies a red flag, a locked one is weathered stone with
a padlock. Drawn at the size they are shown on the canvas (the panel scales the levels by 0.8).
"""

import numpy as np
from PIL import Image, ImageDraw

import gen_ui as gu
import xqart as xa

SS = 4
GOLD = (238, 196, 96)
GOLD_DARK = (160, 110, 40)


def reduce(c, size):
    return xa.to_image(c).resize(size, Image.LANCZOS)


def mask(size, draw):
    img = Image.new("L", size, 0)
    draw(ImageDraw.Draw(img))
    return xa.mask_array(img)


def background(w=540, h=960):
    """Ink-wash ridges on warm paper, rising to a lit summit: light enough for brown captions."""
    g = xa.rng(5101)
    c = xa.rgba(xa.gradient_v(h, w, (252, 232, 190), (214, 176, 128)))
    glow = xa.blur(xa.disc((w, h), w * 0.62, h * 0.08, 120), 60)
    xa.paint(c, glow, (255, 240, 190), 0.6)
    layers = [((236, 208, 168), 0.18, 40), ((226, 194, 150), 0.34, 60), ((216, 180, 134), 0.52, 80),
              ((206, 166, 118), 0.70, 100), ((194, 150, 102), 0.86, 120)]
    xs = np.arange(w, dtype=np.float32)
    for k, (colour, base, amp) in enumerate(layers):
        n = xa.fbm(w, 8, g, cell=90 - k * 10, octaves=4)[4]
        ridge = h * base - amp * (n - 0.5) * 2.2 - 30 * np.sin(xs / w * np.pi * (1.5 + k * 0.4) + k)
        yy = np.arange(h, dtype=np.float32)[:, None]
        m = np.clip(yy - ridge[None, :], 0, 1).astype(np.float32)
        xa.paint(c, m, colour, 0.96)
        mist = np.exp(-((yy - ridge[None, :] - 30) / 40) ** 2).astype(np.float32) * m
        xa.paint(c, mist, (250, 220, 180), 0.16)
    # A faint board grid over the lowest valley, as if the path began on a chessboard.
    grid = mask((w, h), lambda d: [d.line([(x, h * 0.88), (x, h)], fill=255, width=1)
                                   for x in range(30, w, 60)] +
                [d.line([(0, y), (w, y)], fill=255, width=1) for y in range(int(h * 0.9), h, 40)])
    xa.paint(c, grid, (200, 150, 100), 0.18)
    return xa.to_image(c)


def path_dot(w=22, h=14):
    s = SS
    c = xa.new_canvas(w * s, h * s)
    xa.paint(c, xa.disc((w * s, h * s), w * s / 2, h * s / 2 + 1.5 * s, h * s / 2 - s, ss=1)
             * 0 + mask((w * s, h * s), lambda d: d.ellipse([s, 3 * s, (w - 1) * s, (h - 1) * s],
                                                             fill=255)), (70, 40, 22), 0.9)
    top = mask((w * s, h * s), lambda d: d.ellipse([s, s, (w - 1) * s, (h - 3) * s], fill=255))
    xa.over(c, xa.rgba(xa.gradient_v(h * s, w * s, (236, 210, 160), (170, 130, 84)), top))
    return reduce(c, (w, h))


def plate(w=83, h=43):
    """A round stone step seen from above, a gold ring on its face."""
    s = SS
    c = xa.new_canvas(w * s, h * s)
    side = mask((w * s, h * s), lambda d: d.ellipse([2 * s, 9 * s, (w - 2) * s, (h - 1) * s],
                                                    fill=255))
    xa.paint(c, side, (84, 48, 24), 1.0)
    face = mask((w * s, h * s), lambda d: d.ellipse([2 * s, 2 * s, (w - 2) * s, (h - 8) * s],
                                                    fill=255))
    xa.over(c, xa.rgba(xa.gradient_v(h * s, w * s, (244, 214, 150), (178, 120, 64)), face))
    ring = mask((w * s, h * s), lambda d: d.ellipse([11 * s, 7 * s, (w - 11) * s, (h - 13) * s],
                                                    outline=255, width=int(1.6 * s)))
    xa.paint(c, ring, GOLD_DARK, 0.85)
    return reduce(c, (w, h))


def state(kind, tw=False):
    """The piece on its pedestal (83 x 175; its foot stands on the plate's middle)."""
    W, H = 83, 175
    s = SS
    c = xa.new_canvas(W * s, H * s)
    cx, cy, r = W * s / 2, 104 * s, 34 * s
    faces = {"open": ((240, 84, 60), (150, 24, 18)), "solved": ((255, 224, 120), (206, 140, 34)),
             "locked": ((150, 146, 140), (92, 88, 84))}
    top, bottom = faces[kind]
    rim = GOLD if kind != "locked" else (120, 116, 110)
    if kind == "open":
        xa.paint(c, xa.blur(xa.disc((W * s, H * s), cx, cy, r + 6 * s, ss=1), 8 * s),
                 (255, 220, 120), 0.9)
    # Pedestal down to the plate.
    ped = mask((W * s, H * s), lambda d: d.polygon(
        [(cx - 12 * s, cy + r - 4 * s), (cx + 12 * s, cy + r - 4 * s), (cx + 18 * s, 152 * s),
         (cx - 18 * s, 152 * s)], fill=255))
    xa.paint(c, ped, (96, 56, 28) if kind != "locked" else (90, 86, 80), 1.0)
    # The piece: a thick disc, its edge, its face and its ring.
    xa.paint(c, xa.disc((W * s, H * s), cx, cy + 4 * s, r, ss=1), (60, 30, 16), 0.9)
    xa.over(c, xa.rgba(xa.gradient_v(H * s, W * s, top, bottom),
                       xa.disc((W * s, H * s), cx, cy, r, ss=1)))
    xa.paint(c, xa.ring((W * s, H * s), cx, cy, r - 5 * s, 2.4 * s, ss=1), rim, 1.0)
    xa.paint(c, xa.blur(xa.disc((W * s, H * s), cx - 12 * s, cy - 14 * s, 10 * s, ss=1), 6 * s),
             (255, 255, 255), 0.35)
    if kind == "locked":
        lock = mask((W * s, H * s), lambda d: (
            d.rounded_rectangle([cx - 13 * s, cy - 4 * s, cx + 13 * s, cy + 16 * s],
                                radius=3 * s, fill=255),
            d.arc([cx - 9 * s, cy - 18 * s, cx + 9 * s, cy + 6 * s], 180, 360, fill=255,
                  width=int(4 * s))))
        xa.paint(c, lock, (226, 222, 214), 1.0)
        xa.paint(c, xa.disc((W * s, H * s), cx, cy + 5 * s, 3 * s, ss=1), (92, 88, 84), 1.0)
    elif kind == "solved":
        m = xa.text_mask("★", xa.FONT_SANS, 36 * s, (W * s, H * s), (cx, cy), ss=1)
        xa.paint(c, m, (150, 30, 20), 1.0)
        # The flag of a level won, on a staff behind the piece's shoulder.
        staff = mask((W * s, H * s), lambda d: d.line([(cx + 20 * s, cy - r + 6 * s),
                                                       (cx + 20 * s, 14 * s)], fill=255,
                                                      width=int(2.4 * s)))
        xa.paint(c, staff, (90, 50, 24), 1.0)
        flag = mask((W * s, H * s), lambda d: d.polygon(
            [(cx + 21 * s, 14 * s), (cx - 14 * s, 22 * s), (cx + 21 * s, 34 * s)], fill=255))
        xa.paint(c, flag, (214, 44, 32), 1.0)
    else:
        ch = "闖" if tw else "闯"
        m = xa.text_mask(ch, xa.FONT_KAI_BOLD, 36 * s, (W * s, H * s), (cx, cy), ss=1)
        xa.paint(c, m, (255, 238, 176), 1.0)
        # The gold marker above the level to play next.
        arrow = mask((W * s, H * s), lambda d: d.polygon(
            [(cx - 16 * s, 22 * s), (cx + 16 * s, 22 * s), (cx, 50 * s)], fill=255))
        xa.paint(c, xa.blur(arrow, 3 * s), (120, 60, 10), 0.6)
        xa.paint(c, arrow, GOLD, 1.0)
    return reduce(c, (W, H))


def icon_page_prev(d, box):
    t = gu._T(box, 0)
    d.polygon([t(68, 18), t(68, 82), t(26, 50)], fill=255)


def icon_page_next(d, box):
    t = gu._T(box, 0)
    d.polygon([t(32, 18), t(32, 82), t(74, 50)], fill=255)


def main():
    xa.save(background(), "UI/canju/canju_bg")
    xa.save(path_dot(), "UI/canju/path_dot")
    xa.save(plate(), "UI/canju/yuanpan")
    xa.save(state("open"), "UI/canju/level_open")
    xa.save(state("open", tw=True), "UI/canju/level_open_tw")
    xa.save(state("solved"), "UI/canju/level_solved")
    xa.save(state("locked"), "UI/canju/level_locked")
    # The page turners: the table's round menu buttons, captioned for pages.
    xa.save(gu.menu_button(icon_page_prev, "上一页"), "UI/canju/btn_page_prev")
    xa.save(gu.menu_button(icon_page_next, "下一页"), "UI/canju/btn_page_next")


if __name__ == "__main__":
    main()
