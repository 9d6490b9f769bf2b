# Usage: /usr/bin/python3 tools/art/gen_menu.py   (writes assets/UI/menu/*.png)
"""Main menu pictures: background, title, mode buttons with their captions, the header bar and
its small icons, the dan bar, the matching button's two states, the announcement and ranked
panels and the page toggles.

The look follows the table's (gen_ui.py): red lacquer, gold trim and warm wood. Each mode button
carries a piece-like emblem and its caption, so it reads without any text set at run time.
"""

import numpy as np
from PIL import Image, ImageDraw

import gen_ui as gu
import xqart as xa

SS = gu.SS
GOLD, CREAM, INK = gu.GOLD, gu.CREAM, gu.INK


def lettering(c, text, size, center, colour=CREAM, shadow=(60, 20, 10), font=xa.FONT_KAI_BOLD,
              spacing=0):
    H, W = c.shape[:2]
    m = xa.text_mask(text, font, size, (W, H), center, spacing=spacing)
    if shadow:
        xa.paint(c, xa.blur(xa.shift(m, 0, 2), 1.5), shadow, 0.7)
    xa.paint(c, m, colour, 1.0)


def menu_bg():
    """The table's dark lacquer with a faint board in the middle and a warm glow behind it."""
    c = gu.table_bg()
    H, W = c.shape[:2]
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    glow = np.exp(-(((xx - W / 2) / (W * 0.55)) ** 2 + ((yy - H * 0.48) / (H * 0.42)) ** 2))
    xa.paint(c, glow, (200, 90, 50), 0.22)
    img = Image.new("L", (W * 2, H * 2), 0)
    d = ImageDraw.Draw(img)
    x0, y0, step = 60 * 2, 230 * 2, 52 * 2
    for i in range(9):
        d.line([(x0 + i * step, y0), (x0 + i * step, y0 + 9 * step)], fill=255, width=3)
    for j in range(10):
        d.line([(x0, y0 + j * step), (x0 + 8 * step, y0 + j * step)], fill=255, width=3)
    m = xa.mask_array(img.resize((W, H), Image.LANCZOS))
    xa.paint(c, m, GOLD, 0.06)
    return c


def logo(w=360, h=110):
    c = gu.title_bg(w, h - 12)
    H, W = c.shape[:2]
    lettering(c, "中国象棋", 58, (W / 2, H / 2 - 2), colour=(255, 226, 140), spacing=6)
    return c


# The emblem of each mode: a piece-like disc with a character.
MODES = {
    "btn_ai": ("帥", "人机对战", ((206, 60, 44), (130, 24, 18)), (200, 40, 30)),
    "btn_double": ("兵", "双人对战", ((206, 60, 44), (130, 24, 18)), (200, 40, 30)),
    "btn_rank": ("將", "排位赛", ((70, 96, 160), (30, 46, 100)), (30, 30, 30)),
    "btn_match": ("馬", "匹配对局", ((70, 96, 160), (30, 46, 100)), (30, 30, 30)),
    "btn_canju": ("炮", "残局闯关", ((60, 130, 80), (24, 76, 40)), (200, 40, 30)),
    "btn_qipu": ("譜", "棋谱欣赏", ((60, 130, 80), (24, 76, 40)), (30, 30, 30)),
    "btn_shop": ("金", "商城", ((214, 150, 50), (150, 90, 20)), (200, 40, 30)),
    "btn_mission": ("任", "每日任务", ((150, 92, 46), (92, 52, 24)), (30, 30, 30)),
}


def piece_disc(c, cx, cy, r, char, ink):
    H, W = c.shape[:2]
    xa.paint(c, xa.blur(xa.disc((W, H), cx, cy + 3, r), 3), (0, 0, 0), 0.45)
    xa.paint(c, xa.disc((W, H), cx, cy, r), (120, 70, 30), 1.0)
    face = xa.disc((W, H), cx, cy - 1.5, r - 2)
    xa.over(c, xa.rgba(gu.vgrad(W, H, (250, 226, 176), (214, 170, 110)), face))
    xa.paint(c, xa.ring((W, H), cx, cy - 1.5, r - 7, 1.6), ink, 0.85)
    m = xa.text_mask(char, xa.FONT_KAI_BOLD, int(r * 1.2), (W, H), (cx, cy - 3))
    xa.paint(c, m, ink, 1.0)


def mode_button(char, caption, face, ink, w=240, h=180):
    c = gu.panel(w, h, face[0], face[1], radius=22, border=GOLD, border_w=3)
    H, W = c.shape[:2]
    piece_disc(c, W / 2, 70, 46, char, ink)
    lettering(c, caption, 34 if len(caption) > 3 else 38, (W / 2, H - 38))
    return c


def head_bar(w=540, h=100):
    return gu.panel(w - 12, h - 12, (76, 36, 26), (38, 16, 12), radius=16, border=GOLD,
                    border_w=2, alpha=0.94, seed=611)


def copper(n=30):
    s = n * SS
    c = xa.new_canvas(s, s)
    cx = s / 2
    xa.paint(c, xa.disc((s, s), cx, cx + SS, s / 2 - 1 * SS, ss=1), (110, 50, 20), 1.0)
    face = xa.disc((s, s), cx, cx, s / 2 - 1 * SS, ss=1)
    xa.over(c, xa.rgba(gu.vgrad(s, s, (236, 150, 90), (170, 80, 40)), face))
    hole = xa.rounded_rect((s, s), (cx - 4 * SS, cx - 4 * SS, cx + 4 * SS, cx + 4 * SS), SS,
                           ss=1)
    xa.paint(c, hole, (100, 44, 16), 1.0)
    return gu.reduce(c, n)


def disc_icon(char, n=64, face=((206, 60, 44), (130, 24, 18))):
    c, s = gu.disc_button(n - 8, face[0], face[1], (80, 14, 12))
    H, W = c.shape[:2]
    m = xa.text_mask(char, xa.FONT_KAI_BOLD, int(s * 0.42), (W, H), (W / 2, H / 2 - 2 * SS))
    xa.paint(c, m, CREAM, 1.0)
    return gu.reduce(c, n)


def setting_icon(n=52):
    c, s = gu.disc_button(n - 8, (120, 90, 60), (70, 46, 26), (40, 24, 12))
    m = gu.icon_layer(s, lambda d: gu.icon_setting(d, (s * 0.22, s * 0.22, s * 0.56)))
    xa.paint(c, m, CREAM, 1.0)
    return gu.reduce(c, n)


def seal(n=60):
    """A square red seal with 奖 (a reward waits): the object that pulses."""
    s = n * SS
    c = xa.new_canvas(s, s)
    box = (4 * SS, 4 * SS, s - 4 * SS, s - 4 * SS)
    xa.paint(c, xa.blur(xa.rounded_rect((s, s), (box[0], box[1] + 2 * SS, box[2], box[3] + 2 * SS),
                                        6 * SS, ss=1), 2 * SS), (0, 0, 0), 0.4)
    body = xa.rounded_rect((s, s), box, 6 * SS, ss=1)
    xa.over(c, xa.rgba(gu.vgrad(s, s, (226, 70, 50), (150, 24, 18)), body))
    inner = xa.rounded_rect((s, s), (8 * SS, 8 * SS, s - 8 * SS, s - 8 * SS), 3 * SS, ss=1)
    edge = np.clip(inner - xa.rounded_rect((s, s), (10 * SS, 10 * SS, s - 10 * SS, s - 10 * SS),
                                           2 * SS, ss=1), 0, 1)
    xa.paint(c, edge, (255, 226, 150), 0.9)
    m = xa.text_mask("奖", xa.FONT_KAI_BOLD, int(s * 0.55), (s, s), (s / 2, s / 2 - 2 * SS))
    xa.paint(c, m, (255, 236, 190), 1.0)
    return gu.reduce(c, n)


def matching_button(busy, w=240, h=80):
    if busy:
        return gu.button(w, h, (150, 146, 140), (96, 92, 86), (56, 52, 48),
                         border=(230, 220, 200))
    return gu.button(w, h, (255, 222, 130), (214, 150, 48), (130, 84, 20), border=(255, 244, 200))


def tab(label, on, w=150, h=64):
    c = gu.toggle(w, h, on)
    H, W = c.shape[:2]
    lettering(c, label, 30, (W / 2, H / 2 - 2), colour=CREAM if on else (110, 62, 28),
              shadow=(60, 20, 10) if on else None)
    return c


def tab_bar(w=540, h=72):
    return gu.panel(w - 12, h - 12, (70, 34, 26), (40, 18, 14), radius=20, border=GOLD,
                    border_w=2, alpha=0.9, seed=612)


def main():
    xa.save(menu_bg(), "UI/menu/menu_bg")
    xa.save(logo(), "UI/menu/logo")
    for name, (char, caption, face, ink) in MODES.items():
        xa.save(mode_button(char, caption, face, ink), "UI/menu/" + name)
    xa.save(head_bar(), "UI/menu/head_bar")
    xa.save(copper(), "UI/menu/copper")
    xa.save(seal(), "UI/menu/seal")
    xa.save(disc_icon("告"), "UI/menu/btn_gg")
    xa.save(setting_icon(), "UI/menu/btn_set")
    xa.save(gu.bar(380, 30, "bg"), "UI/menu/dan_bar_bg")
    xa.save(gu.bar(380, 30, "dan"), "UI/menu/dan_bar_fill")
    xa.save(matching_button(False), "UI/menu/btn_matching_idle")
    xa.save(matching_button(True), "UI/menu/btn_matching_busy")
    xa.save(gu.dialog_bg(448, 548), "UI/menu/gg_panel")
    xa.save(gu.big_panel(488, 708, 613), "UI/menu/rank_panel")
    xa.save(tab_bar(), "UI/menu/tab_bar")
    for art, label in (("shop", "商城"), ("battle", "对战"), ("reward", "奖励")):
        xa.save(tab(label, False), "UI/menu/tab_" + art + "_off")
        xa.save(tab(label, True), "UI/menu/tab_" + art + "_on")


if __name__ == "__main__":
    main()
