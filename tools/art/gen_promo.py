# Usage: /usr/bin/python3 tools/art/gen_promo.py   (writes assets/UI/promo/*.png)
"""Rating prompt and promotion pictures: the rating panel's frame with its five gold stars (lit
and unlit), the iOS invitation's frame and its two pictures, the more-games panel, one row of
the game list, the twelve round game badges, the guide card of the two "add" hints and the
round buttons of the more-games group.

Everything is one of the menu's lacquer-and-wood panels or paper cards; the stars are gold
with a darker rim, the badges lacquer discs carrying one character each. Drawn at the size
they are shown on the 540 scale (the scenes carry them to the canvas).
"""

import math

import numpy as np
from PIL import Image, ImageDraw

import gen_ui as gu
import xqart as xa

SS = 4


def reduce(c, size):
    return xa.to_image(c).resize(size, Image.LANCZOS)


def star_points(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(n=64, lit=True):
    """A five-pointed star: gold when lit, a dull wood tone when not."""
    s = n * SS
    c = xa.new_canvas(s, s)

    def shape(grow):
        img = Image.new("L", (s, s), 0)
        ImageDraw.Draw(img).polygon(star_points(s / 2, s * 0.53, s * 0.47 + grow, s * 0.2 + grow),
                                    fill=255)
        return xa.mask_array(img)

    outer, inner = shape(0), shape(-3 * SS)
    xa.paint(c, xa.blur(xa.shift(outer, 0, 2 * SS), 2 * SS), (0, 0, 0), 0.35)
    rim = (150, 96, 30) if lit else (96, 70, 46)
    xa.paint(c, outer, rim, 1.0)
    top, bottom = ((255, 230, 120), (226, 150, 40)) if lit else ((176, 150, 118), (128, 100, 72))
    xa.over(c, xa.rgba(gu.vgrad(s, s, top, bottom), inner))
    if lit:
        gloss = np.clip(inner * (np.linspace(1, 0, s)[:, None] ** 3), 0, 1)
        xa.paint(c, gloss, (255, 255, 235), 0.45)
    return reduce(c, (n, n))


def comment_panel(w=460, h=400):
    """The rating prompt: the confirmation dialog's paper in its lacquer frame, with a band."""
    c = gu.dialog_bg(w, h)
    band = xa.rounded_rect((w - 120, 46), (0, 0, w - 120, 46), 14)
    xa.over(c, xa.rgba(gu.vgrad(w - 120, 46, (196, 52, 38), (128, 26, 20)), band), 60, 30)
    return c


def game_row(w=400, h=78):
    """One row of the game list: a paper card with a gold edge."""
    return gu.panel(w, h, (252, 242, 218), (234, 214, 176), radius=14, border=gu.GOLD_DARK,
                    border_w=2, inner_line=False, shadow=False, seed=631)


BADGES = "车马炮相仕帅兵卒将士象砲"


def badge(ch, seed, n=60):
    """A round lacquer badge with one character, a different hue for each game."""
    s = n * SS
    c = xa.new_canvas(s, s)
    hue = (seed * 37) % 360 / 360.0
    top = tuple(int(v) for v in np.array(hsv(hue, 0.62, 0.86)) * 255)
    bottom = tuple(int(v) for v in np.array(hsv(hue, 0.75, 0.52)) * 255)
    xa.paint(c, xa.disc((s, s), s / 2, s / 2, s / 2 - 2 * SS, ss=1), gu.GOLD, 1.0)
    face = xa.disc((s, s), s / 2, s / 2, s / 2 - 5 * SS, ss=1)
    xa.over(c, xa.rgba(gu.vgrad(s, s, top, bottom), face))
    tm = xa.text_mask(ch, xa.FONT_KAI_BOLD, int(s * 0.55), (s, s), (s / 2, s / 2 - SS), ss=1)
    xa.paint(c, xa.shift(tm, 0, SS), (40, 16, 8), 0.5)
    xa.paint(c, tm, gu.CREAM, 1.0)
    return reduce(c, (n, n))


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def guide_card(w=420, h=300):
    """The card of the two "add" hints: paper with a gold edge and a lacquer title band."""
    c = gu.panel(w, h, (252, 242, 218), (230, 208, 168), radius=18, border=gu.GOLD_DARK,
                 border_w=3, inner_line=True, seed=637)
    band = xa.rounded_rect((w - 80, 44), (0, 0, w - 80, 44), 12)
    xa.over(c, xa.rgba(gu.vgrad(w - 80, 44, (196, 52, 38), (128, 26, 20)), band), 40, 22)
    return c


def round_button(n=84, face=((222, 74, 52), (160, 30, 22)), label="更多"):
    """A round lacquer button with a two-character caption."""
    s = n * SS
    c = xa.new_canvas(s, s)
    xa.paint(c, xa.blur(xa.disc((s, s), s / 2, s / 2 + 2 * SS, s / 2 - 3 * SS, ss=1), 2 * SS),
             (0, 0, 0), 0.4)
    xa.paint(c, xa.disc((s, s), s / 2, s / 2, s / 2 - 3 * SS, ss=1), gu.GOLD, 1.0)
    inner = xa.disc((s, s), s / 2, s / 2, s / 2 - 7 * SS, ss=1)
    xa.over(c, xa.rgba(gu.vgrad(s, s, face[0], face[1]), inner))
    tm = xa.text_mask(label, xa.FONT_KAI_BOLD, int(s * 0.3), (s, s), (s / 2, s / 2), ss=1)
    xa.paint(c, xa.shift(tm, 0, SS), (50, 16, 8), 0.5)
    xa.paint(c, tm, gu.CREAM, 1.0)
    return reduce(c, (n, n))


def irate_picture(w=380, h=150, invite=True):
    """The invitation's picture: five stars over a line, or a thank-you seal."""
    c = gu.panel(w, h, (252, 242, 218), (234, 214, 176), radius=14, border=gu.GOLD_DARK,
                 border_w=2, inner_line=False, shadow=False, seed=641 if invite else 643)
    st = xa.from_image(star(52, invite))
    for i in range(5):
        xa.over(c, st, int(w / 2 - 2.5 * 60 + i * 60 + 4), 22)
    text = "喜欢就给个五星好评吧" if invite else "感谢您的支持"
    tm = xa.text_mask(text, xa.FONT_KAI_BOLD, 26, (w, h), (w / 2, h - 40))
    xa.paint(c, tm, gu.INK, 1.0)
    return c


def main():
    xa.save(comment_panel(), "UI/promo/comment_panel")
    xa.save(star(64, True), "UI/promo/star_on")
    xa.save(star(64, False), "UI/promo/star_off")
    xa.save(gu.big_panel(460, 420, 647), "UI/promo/irate_panel")
    xa.save(irate_picture(invite=True), "UI/promo/irate_invite")
    xa.save(irate_picture(invite=False), "UI/promo/irate_thanks")
    xa.save(gu.plain_button(170, 56, "gold"), "UI/promo/btn_rate")
    xa.save(gu.big_panel(470, 640, 653), "UI/promo/more_panel")
    xa.save(game_row(), "UI/promo/game_row")
    for i, ch in enumerate(BADGES):
        xa.save(badge(ch, i + 1), "UI/promo/game_%d" % (i + 1))
    xa.save(gu.plain_button(110, 44, "green"), "UI/promo/btn_play")
    xa.save(guide_card(), "UI/promo/guide_card")
    xa.save(round_button(84, ((222, 74, 52), (160, 30, 22)), "更多"), "UI/promo/btn_more")
    xa.save(round_button(84, ((92, 176, 84), (44, 124, 50)), "添加"), "UI/promo/btn_add")
    xa.save(round_button(84, ((214, 160, 96), (140, 90, 40)), "桌面"), "UI/promo/btn_desk")


if __name__ == "__main__":
    main()
