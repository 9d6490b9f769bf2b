# Usage: /usr/bin/python3 tools/art/gen_setting.py   (writes assets/UI/setting/*.png)
"""Settings panel pictures: the personal page's frame, the statistics plate, the reward strip's
well and its bar, the reward card with its taken shade and seal, the level markers on the bar and
the three reward icons, and the two sound switches.

The page is the level menu's lacquer-and-wood frame with a lacquer band for its title; the
statistics sit on a paper plate, the rewards in a dark wood well. A card waiting to be taken
pulses in the game; a taken one is shaded and carries a red seal reading 已领. Drawn at the size
they are shown on the 540 scale (the bar at the strip's full length, so it is never stretched).
"""

import numpy as np
from PIL import Image

import gen_ui as gu
import xqart as xa

SS = 4


def reduce(c, size):
    return xa.to_image(c).resize(size, Image.LANCZOS)


def panel_bg(w=500, h=690):
    """The level menu's frame with a lacquer title band across its top."""
    c = gu.big_panel(w - 12, h - 12, 613)
    pad = 6 + 16
    band_h = 56
    iw = w - 2 * pad
    band = xa.rounded_rect((iw, band_h), (0, 0, iw, band_h), 12)
    rgb = gu.vgrad(iw, band_h, (190, 44, 34), (120, 22, 18))
    xa.over(c, xa.rgba(rgb, band), pad, pad)
    line = np.zeros((band_h + 3, iw), np.float32)
    line[band_h:band_h + 2, 8:iw - 8] = 1
    xa.paint(c, line, gu.GOLD, 0.9, pad, pad)
    return c


def paper_plate(w, h, seed):
    """A paper plate with a thin gold edge, for the statistics."""
    g = xa.rng(seed)
    c = xa.new_canvas(w, h)
    m = xa.rounded_rect((w, h), (1, 1, w - 1, h - 1), 12)
    rgb = xa.paper(w, h, g, (250, 240, 214), (226, 210, 176), fibers=240)
    xa.over(c, xa.rgba(rgb, m * 0.92))
    edge = np.clip(m - xa.rounded_rect((w, h), (3, 3, w - 3, h - 3), 10), 0, 1)
    xa.paint(c, edge, gu.GOLD_DARK, 0.8)
    return c


def strip_bg(w=440, h=168):
    """The dark wood well the reward cards stand in."""
    g = xa.rng(617)
    c = xa.new_canvas(w, h)
    m = xa.rounded_rect((w, h), (1, 1, w - 1, h - 1), 14)
    rgb = xa.wood(w, h, g, (112, 66, 38), (78, 44, 24), rings=3.0, grain=0.35)
    xa.over(c, xa.rgba(rgb, m))
    edge = np.clip(m - xa.rounded_rect((w, h), (3, 3, w - 3, h - 3), 12), 0, 1)
    xa.paint(c, edge, gu.GOLD, 0.85)
    xa.paint(c, xa.blur(edge, 4), (20, 8, 2), 0.5)
    return c


def bar(w, h, fill):
    """The strip's bar at its full length: a dark groove, or the gold fill inside it."""
    c = xa.new_canvas(w, h)
    r = h // 2
    m = xa.rounded_rect((w, h), (1, 1, w - 1, h - 1), r)
    if fill:
        inner = xa.rounded_rect((w, h), (3, 3, w - 3, h - 3), r - 2)
        xa.over(c, xa.rgba(gu.vgrad(w, h, (255, 222, 110), (214, 132, 24)), inner))
        gloss = xa.rounded_rect((w, h), (6, 4, w - 6, h // 2), r // 2)
        xa.paint(c, gloss, (255, 255, 255), 0.3)
    else:
        xa.over(c, xa.rgba(gu.vgrad(w, h, (36, 20, 14), (64, 36, 24)), m))
        edge = np.clip(m - xa.rounded_rect((w, h), (2.5, 2.5, w - 2.5, h - 2.5), r - 1.5), 0, 1)
        xa.paint(c, edge, gu.GOLD_DARK, 0.9)
    return c


def card(n=120):
    """A reward card: a lacquer face in a gold rim, lit from above."""
    c = gu.panel(n - 12, n - 12, (150, 52, 36), (92, 26, 20), radius=16, border=gu.GOLD,
                 border_w=3, seed=619)
    glow = xa.blur(xa.disc((n, n), n / 2, n * 0.42, n * 0.28, ss=2), 10)
    xa.paint(c, glow, (255, 200, 120), 0.25)
    return c


def card_taken(n=120):
    """The shade over a taken card, in the card's own shape."""
    c = xa.new_canvas(n, n)
    xa.paint(c, xa.rounded_rect((n, n), (6, 6, n - 6, n - 6), 16), (20, 12, 8), 0.55)
    return c


def seal(n=84):
    """A red seal, 已领, to lie across a taken card."""
    s = n * SS
    c = xa.new_canvas(s, s)
    ring = xa.ring((s, s), s / 2, s / 2, s / 2 - 4 * SS, 3.2 * SS, ss=1)
    xa.paint(c, ring, (214, 40, 30), 0.95)
    inner = xa.ring((s, s), s / 2, s / 2, s / 2 - 10 * SS, 1.2 * SS, ss=1)
    xa.paint(c, inner, (214, 40, 30), 0.8)
    m = xa.text_mask("已领", xa.FONT_KAI_BOLD, 26 * SS, (s, s), (s / 2, s / 2), ss=1)
    xa.paint(c, m, (214, 40, 30), 0.95)
    return reduce(c, (n, n))


def level_dot(reached, n=44):
    """The level's marker on the bar: dark stone until reached, then gold."""
    s = n * SS
    c = xa.new_canvas(s, s)
    cx = s / 2
    xa.paint(c, xa.disc((s, s), cx, cx + 1.5 * SS, cx - 2 * SS, ss=1), (30, 16, 10), 0.6)
    face = xa.disc((s, s), cx, cx, cx - 3 * SS, ss=1)
    top, bottom = ((255, 226, 120), (214, 132, 24)) if reached else ((120, 100, 88), (70, 56, 48))
    xa.over(c, xa.rgba(gu.vgrad(s, s, top, bottom), face))
    rim = (255, 246, 214) if reached else (150, 120, 84)
    xa.paint(c, xa.ring((s, s), cx, cx, cx - 3 * SS, 1.6 * SS, ss=1), rim, 0.95)
    return reduce(c, (n, n))


def switch(on, w=100, h=34):
    """A sound switch at its shown size, captioned 开 on red lacquer or 关 on cream."""
    c = gu.toggle(w - 6, h - 6, on)
    colour = gu.CREAM if on else gu.INK
    m = xa.text_mask("开" if on else "关", xa.FONT_KAI_BOLD, 20, (w, h), (w / 2, h / 2 - 2))
    xa.paint(c, m, colour, 1.0)
    return c


def main():
    xa.save(panel_bg(), "UI/setting/panel_bg")
    xa.save(paper_plate(440, 152, 611), "UI/setting/stats_bg")
    xa.save(strip_bg(), "UI/setting/strip_bg")
    xa.save(bar(5100, 20, False), "UI/setting/bar_bg")
    xa.save(bar(5100, 20, True), "UI/setting/bar_fill")
    xa.save(card(), "UI/setting/reward_card")
    xa.save(card_taken(), "UI/setting/card_taken")
    xa.save(seal(), "UI/setting/stamp_taken")
    xa.save(level_dot(False), "UI/setting/level_dot_off")
    xa.save(level_dot(True), "UI/setting/level_dot_on")
    xa.save(gu.prop_icon(60, gu.icon_hint, (250, 190, 70), (210, 120, 20)), "UI/setting/icon_hint")
    xa.save(gu.prop_icon(60, gu.icon_undo, (90, 160, 230), (40, 90, 170)), "UI/setting/icon_undo")
    xa.save(gu.coin(64), "UI/setting/icon_gold")
    xa.save(switch(True), "UI/setting/switch_on")
    xa.save(switch(False), "UI/setting/switch_off")


if __name__ == "__main__":
    main()
