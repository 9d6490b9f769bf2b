# Usage: /usr/bin/python3 tools/art/gen_login.py   (writes assets/UI/login/*.png)
"""Login scene pictures: the background at two heights (the normal screen and the tall phone),
the age-appropriateness button, the notice's two rating pictures (8+ by default, 16+ for the
channels that rate the game so), the notice's panel, the agreement's tick box, the loading bar
and the two channel-login discs.

The look follows the menu's (gen_menu.py): dark lacquer with a faint board and a warm glow, gold
trim and cream lettering. The rating pictures carry their age and caption baked in.
"""

import numpy as np
from PIL import Image, ImageDraw

import gen_menu as gm
import gen_ui as gu
import xqart as xa

SS = gu.SS
GOLD, CREAM, INK = gu.GOLD, gu.CREAM, gu.INK


def background(W=540, H=960, seed=701):
    """Lacquer with clouds, a key-fret band top and foot, a faint board and two large pieces."""
    g = xa.rng(seed)
    rgb = gu.vgrad(W, H, (96, 40, 30), (38, 16, 12))
    n = xa.fbm(W, H, g, cell=200, octaves=5, persistence=0.55)
    rgb *= (0.85 + 0.3 * n)[..., None]
    c = xa.rgba(rgb)
    clouds = Image.new("L", (W * 2, H * 2), 0)
    d = ImageDraw.Draw(clouds)
    for (x, y, s) in ((50, 150, 1.0), (470, 130, 0.8), (80, H - 150, 0.9), (470, H - 120, 1.1)):
        gu._cloud(d, x * 2, y * 2, s * 2)
    xa.paint(c, xa.mask_array(clouds.resize((W, H), Image.LANCZOS)), (255, 200, 140), 0.07)
    fret = gu._fret_band(W, 14)
    xa.paint(c, fret, GOLD, 0.22, 0, 2)
    xa.paint(c, fret, GOLD, 0.22, 0, H - 16)
    # A warm glow behind the middle, where the board lies.
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    glow = np.exp(-(((xx - W / 2) / (W * 0.6)) ** 2 + ((yy - H * 0.5) / (H * 0.38)) ** 2))
    xa.paint(c, glow, (210, 96, 52), 0.24)
    # The board, faint: nine files, ten ranks, the river and the palaces' diagonals.
    img = Image.new("L", (W * 2, H * 2), 0)
    d = ImageDraw.Draw(img)
    step = 52 * 2
    x0 = (W * 2 - 8 * step) // 2
    y0 = (H * 2 - 9 * step) // 2
    for i in range(9):
        top_end = y0 + 4 * step
        bottom_start = y0 + 5 * step
        edge = i in (0, 8)
        d.line([(x0 + i * step, y0), (x0 + i * step, y0 + 9 * step if edge else top_end)],
               fill=255, width=3)
        if not edge:
            d.line([(x0 + i * step, bottom_start), (x0 + i * step, y0 + 9 * step)], fill=255,
                   width=3)
    for j in range(10):
        d.line([(x0, y0 + j * step), (x0 + 8 * step, y0 + j * step)], fill=255, width=3)
    for (ya, yb) in ((y0, y0 + 2 * step), (y0 + 7 * step, y0 + 9 * step)):
        d.line([(x0 + 3 * step, ya), (x0 + 5 * step, yb)], fill=255, width=3)
        d.line([(x0 + 5 * step, ya), (x0 + 3 * step, yb)], fill=255, width=3)
    m = xa.mask_array(img.resize((W, H), Image.LANCZOS))
    xa.paint(c, m, GOLD, 0.07)
    river = xa.text_mask("楚 河        漢 界", xa.FONT_KAI_BOLD, 34, (W, H), (W / 2, H / 2))
    xa.paint(c, river, GOLD, 0.10)
    # Two pieces resting on the board.
    gm.piece_disc(c, W / 2 - 2.5 * 52, H / 2 + 1.5 * 52, 34, "帥", (200, 40, 30))
    gm.piece_disc(c, W / 2 + 1.5 * 52, H / 2 - 1.5 * 52, 34, "將", (30, 30, 30))
    return c


# Rating pictures: the age on a coloured plate over a caption, in the manner of the industry's
# age-appropriateness marks.
RATINGS = {
    "shiling_8": ("8+", (94, 176, 78), (46, 120, 44)),
    "shiling_16": ("16+", (242, 160, 48), (196, 100, 22)),
}


def rating(age, top, bottom, w=96, h=120):
    s = SS
    W, H = w * s, h * s
    c = xa.new_canvas(W, H)
    xa.paint(c, xa.rounded_rect((W, H), (0, 0, W, H), 12 * s, ss=1), (255, 255, 255), 1.0)
    plate = xa.rounded_rect((W, H), (5 * s, 5 * s, W - 5 * s, H - 34 * s), 9 * s, ss=1)
    xa.over(c, xa.rgba(gu.vgrad(W, H, top, bottom), plate))
    size = 46 if len(age) < 3 else 38
    m = xa.text_mask(age, xa.FONT_SANS, size * s, (W, H), (W / 2, (H - 34 * s) / 2 + 2 * s), ss=1,
                     stroke=1)
    xa.paint(c, m, (255, 255, 255), 1.0)
    m = xa.text_mask("适龄提示", xa.FONT_SANS, 16 * s, (W, H), (W / 2, H - 17 * s), ss=1)
    xa.paint(c, m, bottom, 1.0)
    return gu.reduce(c, (w, h))


def shiling_button(w=72, h=88):
    """The notice's button: a small gold-edged plate reading 适龄 over 提示."""
    c = gu.panel(w - 12, h - 12, (206, 60, 44), (130, 24, 18), radius=10, border=GOLD,
                 border_w=2, seed=702)
    H, W = c.shape[:2]
    gm.lettering(c, "适龄", 22, (W / 2, H / 2 - 13))
    gm.lettering(c, "提示", 22, (W / 2, H / 2 + 15))
    return c


def tick_box(n=40):
    s = n * SS
    c = xa.new_canvas(s, s)
    box = (3 * SS, 3 * SS, s - 3 * SS, s - 3 * SS)
    xa.paint(c, xa.rounded_rect((s, s), box, 7 * SS, ss=1), gu.GOLD_DARK, 1.0)
    inner = (6 * SS, 6 * SS, s - 6 * SS, s - 6 * SS)
    xa.paint(c, xa.rounded_rect((s, s), inner, 5 * SS, ss=1), (252, 244, 224), 1.0)
    return gu.reduce(c, n)


def load_bar(kind, w=440, h=28):
    if kind == "bg":
        return gu.bar(w, h, "bg")
    return gu.bar(w, h, "dan")


def login_disc(char, face):
    return gm.disc_icon(char, 64, face)


def main():
    xa.save(background(), "UI/login/login_bg")
    xa.save(background(540, 1170, seed=703), "UI/login/login_bg_x")
    for name, (age, top, bottom) in RATINGS.items():
        xa.save(rating(age, top, bottom), "UI/login/" + name)
    xa.save(shiling_button(), "UI/login/shiling_btn")
    xa.save(gu.big_panel(468, 648, 704), "UI/login/shiling_panel")
    xa.save(tick_box(), "UI/login/tick_box")
    xa.save(load_bar("bg"), "UI/login/load_bar_bg")
    xa.save(load_bar("fill"), "UI/login/load_bar_fill")
    xa.save(login_disc("Q", ((70, 140, 220), (30, 80, 160))), "UI/login/btn_qq")
    xa.save(login_disc("微", ((80, 190, 90), (34, 120, 50))), "UI/login/btn_wx")


if __name__ == "__main__":
    main()
