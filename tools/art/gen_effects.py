# Usage: /usr/bin/python3 tools/art/gen_effects.py   (writes assets/Effect/*.png and assets/Result/*.png)
"""Effect pictures in brush calligraphy (capture, check, mate and its frames, the tip frame) and
the result pictures (titles, rays, panels, separator lines, coins).

The brush look: a Kai glyph in a real brush hand (AR PL UKai, given weight) whose edge is
roughened by noise, with dry-brush streaks, set on a rough ink swoosh; a square red seal stamps
the mate.
"""

import math

import numpy as np
from PIL import Image, ImageDraw

import gen_ui as ui
import xqart as xa

SS = 2


def brush_text(text, size, canvas, center, g, stroke=0, spacing=0, rough=0.9):
    """Mask of text with a rough, bleeding edge and a few dry-brush gaps."""
    w, h = canvas
    # The brush face is light; a stroke of about a fortieth of the size gives it the weight of a
    # loaded brush without closing its thin strokes.
    weight = max(1, size // 40)
    m = xa.text_mask(text, xa.FONT_BRUSH, size, (w, h), center, stroke=stroke + weight, ss=2,
                     spacing=spacing)
    mb = xa.blur(m, max(1.0, size / 60.0))
    n = xa.fbm(w, h, g, cell=max(6, size / 10), octaves=3)
    ink = np.clip((mb + rough * 0.35 * (n - 0.5) - 0.42) * 6.0, 0, 1)
    streak = xa.aniso_noise(w, h, g, size / 3.0, 2.0)
    dry = np.clip((streak - 0.9) * 8, 0, 1)
    return np.clip(ink * (1 - 0.4 * dry), 0, 1)


def swoosh(w, h, g, x0, x1, yc, thick):
    """A horizontal brush stroke: pressed hard at the start, lifting and splitting into bristle
    streaks towards the end."""
    k = 2
    img = Image.new("L", (w * k, h * k), 0)
    d = ImageDraw.Draw(img)
    steps = 240
    for i in range(steps):
        t = i / (steps - 1.0)
        x = x0 + (x1 - x0) * t
        y = yc + thick * 0.12 * math.sin(t * math.pi * 1.2 - 0.3)
        r = thick / 2.0 * (0.7 + 0.4 * math.sin(min(1.0, t * 4.0) * math.pi / 2)) * (
            1 - 0.55 * t ** 2)
        d.ellipse([(x - r) * k, (y - r) * k, (x + r) * k, (y + r) * k], fill=255)
    m = xa.mask_array(img.resize((w, h), Image.LANCZOS))
    xs = np.arange(w, dtype=np.float32)
    t = np.clip((xs - x0) / float(x1 - x0), 0, 1)[None, :]
    n = xa.fbm(w, h, g, cell=10, octaves=3)
    m = np.clip((xa.blur(m, 1.5) + 0.35 * (n - 0.5) - 0.3) * 4.0, 0, 1)
    bristles = xa.aniso_noise(w, h, g, (x1 - x0) / 3.0, 1.8)
    gaps = np.clip((bristles - (0.92 - 0.5 * t)) * 6.0, 0, 1)
    density = 0.72 + 0.28 * xa.aniso_noise(w, h, g, 30.0, 5.0)
    return np.clip(m * (1 - gaps) * density, 0, 1)


def splash(w, h, g, cx, cy, r, blobs=14):
    """An ink splash: a rough blot with droplets round it."""
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    d.ellipse([cx - r, cy - r * 0.8, cx + r, cy + r * 0.8], fill=255)
    for _ in range(blobs):
        a = g.random() * 2 * math.pi
        dist = r * (0.8 + g.random() * 0.6)
        br = r * (0.08 + g.random() * 0.22)
        x, y = cx + math.cos(a) * dist, cy + math.sin(a) * dist * 0.8
        d.ellipse([x - br, y - br, x + br, y + br], fill=255)
        # A thin trail joining the droplet to the blot.
        d.line([(cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.56), (x, y)], fill=255,
               width=max(1, int(br * 0.8)))
    m = xa.mask_array(img)
    m = xa.blur(m, r * 0.05)
    n = xa.fbm(w, h, g, cell=max(6, r / 6), octaves=3)
    blot = np.clip((m + 0.4 * (n - 0.5) - 0.4) * 5, 0, 1)
    # Droplets near the picture's edge fade out instead of being cut off flat by it.
    return blot * edge_fade(w, h, min(w, h) * 0.12)


def edge_fade(w, h, margin):
    """1 inside, falling smoothly to 0 over `margin` pixels at each border."""
    def ramp(size):
        d = np.minimum(np.arange(size, dtype=np.float32), np.arange(size, dtype=np.float32)[::-1])
        t = np.clip(d / margin, 0, 1)
        return t * t * (3 - 2 * t)
    return ramp(h)[:, None] * ramp(w)[None, :]


def seal(n, char, g):
    """A square red seal with a white character (cut in relief), edges worn."""
    c = xa.new_canvas(n, n)
    box = xa.rounded_rect((n, n), (2, 2, n - 2, n - 2), n * 0.08)
    wear = xa.fbm(n, n, g, cell=max(4, n / 8), octaves=3)
    box = np.clip(box * (0.75 + 0.6 * wear) - 0.1, 0, 1)
    box = np.clip(box * 1.4, 0, 1)
    xa.paint(c, box, (200, 30, 26), 0.95)
    t = xa.text_mask(char, xa.FONT_BRUSH, int(n * 0.72), (n, n), (n / 2, n / 2 + 1), stroke=1,
                     ss=2)
    c[..., 3] *= 1 - 0.92 * t
    return c


def outline(dst, mask, color, px, alpha=1.0, soft=0.0):
    m = xa.dilate(mask, px)
    if soft:
        m = xa.blur(m, soft)
    xa.paint(dst, m, color, alpha)


def vertical(h, w, top, bottom):
    return xa.gradient_v(h, w, top, bottom)


# ---------------------------------------------------------------------------------------------
# Effects


def chi():
    W = H = 200
    g = xa.rng(601)
    c = xa.new_canvas(W, H)
    # An ink circle (ensō) drawn round the character.
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    ang = (np.arctan2(yy - H / 2, xx - W / 2) + math.pi * 0.6) % (2 * math.pi)
    t = ang / (2 * math.pi)
    rr = np.sqrt((xx - W / 2) ** 2 + (yy - H / 2) ** 2)
    width = 14 * (1 - 0.75 * t)
    ring = np.clip((width - np.abs(rr - 80)) / 2.0, 0, 1) * (t < 0.93)
    br = xa.aniso_noise(W, H, g, 40, 3)
    ring *= 1 - 0.7 * np.clip((br - (0.85 - 0.4 * t)) * 5, 0, 1)
    xa.paint(c, xa.blur(ring, 1.0), (30, 20, 18), 0.92)
    glyph = brush_text("吃", 120, (W, H), (W / 2, H / 2 + 4), g)
    outline(c, glyph, (255, 246, 224), 4, 1.0, soft=1.0)
    xa.over(c, xa.rgba(vertical(H, W, (240, 60, 40), (160, 16, 12)), glyph))
    return c


def banner_effect(text, W, H, seed, ink_bg=(24, 18, 16), fill_top=(255, 90, 56),
                  fill_bottom=(176, 18, 12), edge=(255, 240, 200), size=120, seal_char=None,
                  splash_bg=None):
    g = xa.rng(seed)
    c = xa.new_canvas(W, H)
    if splash_bg is not None:
        sp = splash(W, H, g, W / 2, H / 2, H * 0.42, blobs=16)
        xa.paint(c, sp, splash_bg, 0.9)
    sw = swoosh(W, H, g, int(H * 0.24), int(W * 0.97), H * 0.55, H * 0.5)
    xa.paint(c, sw, ink_bg, 0.88)
    glyphs = brush_text(text, size, (W, H), (W / 2, H / 2), g, spacing=int(size * 0.08))
    outline(c, glyphs, (0, 0, 0), 7, 0.5, soft=3)
    outline(c, glyphs, edge, 4, 1.0, soft=0.8)
    xa.over(c, xa.rgba(vertical(H, W, fill_top, fill_bottom), glyphs))
    if seal_char:
        n = int(H * 0.3)
        s = seal(n, seal_char, g)
        xa.over(c, s, int(W - n - W * 0.04), int(H - n - H * 0.06))
    return c


def jiangjun(tw=False):
    return banner_effect("將軍" if tw else "将军", 420, 200, 611)


def juesha_layers(tw=False):
    """The mate picture's parts, so that its frames can build it up step by step."""
    W, H = 460, 240
    g = xa.rng(621)
    text = "絕殺" if tw else "绝杀"
    sp = splash(W, H, g, W / 2, H / 2, H * 0.44, blobs=18)
    sw = swoosh(W, H, g, int(H * 0.26), int(W * 0.97), H * 0.56, H * 0.52)
    glyphs = brush_text(text, 140, (W, H), (W / 2, H / 2), g, spacing=12)
    n = int(H * 0.3)
    s = seal(n, "杀" if not tw else "殺", g)
    return W, H, sp, sw, glyphs, s, n


def compose_juesha(W, H, sp, sw, glyphs, s, n, reveal=1.0, text_scale=1.0, text_alpha=1.0,
                   seal_alpha=1.0, splash_alpha=1.0):
    c = xa.new_canvas(W, H)
    if splash_alpha > 0:
        xa.paint(c, sp, (150, 14, 10), 0.85 * splash_alpha)
    if reveal > 0:
        xs = np.arange(W, dtype=np.float32)
        cut = np.clip((W * 0.04 + reveal * W * 0.95 - xs) / 12.0, 0, 1)[None, :]
        xa.paint(c, sw * cut, (20, 14, 12), 0.9)
    if text_alpha > 0:
        gl = glyphs
        if text_scale != 1.0:
            img = Image.fromarray((glyphs * 255).astype(np.uint8), "L")
            nw, nh = int(W * text_scale), int(H * text_scale)
            img = img.resize((nw, nh), Image.LANCZOS)
            big = Image.new("L", (W, H), 0)
            big.paste(img, ((W - nw) // 2, (H - nh) // 2)) if text_scale < 1 else None
            if text_scale > 1:
                big = img.crop(((nw - W) // 2, (nh - H) // 2, (nw - W) // 2 + W,
                                (nh - H) // 2 + H))
            gl = xa.mask_array(big)
        layer = xa.new_canvas(W, H)
        # Filled characters: gold running to orange inside a dark red edge, so they read as solid
        # brush strokes on the black swoosh and the red splash alike.
        outline(layer, gl, (0, 0, 0), 8, 0.55, soft=3)
        outline(layer, gl, (90, 12, 8), 4, 1.0, soft=0.8)
        xa.over(layer, xa.rgba(vertical(H, W, (255, 244, 176), (236, 150, 36)), gl))
        layer[..., 3] *= text_alpha
        xa.over(c, layer)
    if seal_alpha > 0:
        s2 = s.copy()
        s2[..., 3] *= seal_alpha
        xa.over(c, s2, int(W - n - W * 0.03), int(H - n - H * 0.04))
    return c


def juesha(tw=False):
    return compose_juesha(*juesha_layers(tw))


def juesha_frames():
    """Eight frames: the red splash blooms, the brush stroke sweeps across, the characters drop
    in from large, the seal stamps. Meant for about 12 frames a second, holding the last."""
    parts = juesha_layers(False)
    steps = [
        dict(reveal=0.0, text_alpha=0.0, seal_alpha=0.0, splash_alpha=0.35),
        dict(reveal=0.35, text_alpha=0.0, seal_alpha=0.0, splash_alpha=0.7),
        dict(reveal=0.7, text_alpha=0.0, seal_alpha=0.0, splash_alpha=1.0),
        dict(reveal=1.0, text_alpha=0.45, text_scale=1.5, seal_alpha=0.0),
        dict(reveal=1.0, text_alpha=0.8, text_scale=1.2, seal_alpha=0.0),
        dict(reveal=1.0, text_alpha=1.0, text_scale=0.96, seal_alpha=0.0),
        dict(reveal=1.0, text_alpha=1.0, text_scale=1.0, seal_alpha=0.6),
        dict(reveal=1.0, text_alpha=1.0, text_scale=1.0, seal_alpha=1.0),
    ]
    return [compose_juesha(*parts, **st) for st in steps]


def tip_frame(w=400, h=100):
    # Opaque: the toast stands over the river, whose characters must not show through its words.
    pad = 6
    c = ui.panel(w - 2 * pad, h - 2 * pad, (40, 26, 20), (20, 12, 10), radius=16, border=ui.GOLD,
                 border_w=2, inner_line=False, alpha=1.0)
    return c


# ---------------------------------------------------------------------------------------------
# Results


def ribbon(W, H, top, bottom, edge, dark):
    """A banner ribbon with folded, notched tails."""
    c = xa.new_canvas(W, H)
    s = 2
    tail = Image.new("L", (W * s, H * s), 0)
    d = ImageDraw.Draw(tail)
    y0, y1 = H * 0.38 * s, H * 0.92 * s
    for side in (-1, 1):
        xo = W * s / 2 + side * W * s * 0.36
        xe = W * s / 2 + side * W * s * 0.5
        d.polygon([(xo, y0), (xe - side * 2, y0), (xe - side * W * s * 0.06, (y0 + y1) / 2),
                   (xe - side * 2, y1), (xo, y1)], fill=255)
    tm = xa.mask_array(tail.resize((W, H), Image.LANCZOS))
    xa.over(c, xa.rgba(vertical(H, W, dark, tuple(int(v * 0.7) for v in dark)), tm))
    fold = Image.new("L", (W * s, H * s), 0)
    df = ImageDraw.Draw(fold)
    for side in (-1, 1):
        xo = W * s / 2 + side * W * s * 0.36
        xi = W * s / 2 + side * W * s * 0.30
        df.polygon([(xi, H * 0.78 * s), (xo, H * 0.92 * s), (xo, H * 0.38 * s),
                    (xi, H * 0.22 * s)], fill=255)
    xa.paint(c, xa.mask_array(fold.resize((W, H), Image.LANCZOS)),
             tuple(int(v * 0.5) for v in dark), 1.0)
    body = xa.rounded_rect((W, H), (W * 0.12, H * 0.14, W * 0.88, H * 0.8), 6)
    xa.over(c, xa.rgba(vertical(H, W, top, bottom), body))
    inner = np.clip(body - xa.rounded_rect((W, H), (W * 0.12 + 3, H * 0.14 + 3, W * 0.88 - 3,
                                                    H * 0.8 - 3), 4), 0, 1)
    xa.paint(c, inner, edge, 0.9)
    return c


TITLES = {
    # name: (simplified, traditional, ribbon colours, text colours)
    "win": ("胜利", "勝利", ((220, 56, 40), (150, 20, 14), (255, 220, 120), (120, 14, 10)),
            ((255, 246, 190), (240, 180, 50))),
    "lose": ("失败", "失敗", ((120, 130, 150), (70, 78, 96), (210, 216, 230), (50, 56, 70)),
             ((250, 250, 255), (190, 196, 210))),
    "blackwin": ("黑方胜", "黑方勝", ((60, 56, 60), (24, 22, 26), (232, 190, 96), (20, 18, 20)),
                 ((255, 246, 190), (240, 180, 50))),
    "redwin": ("红方胜", "紅方勝", ((220, 56, 40), (150, 20, 14), (255, 220, 120), (120, 14, 10)),
               ((255, 246, 190), (240, 180, 50))),
    "draw": ("和棋", "和棋", ((60, 140, 120), (24, 90, 74), (220, 240, 200), (16, 60, 50)),
             ((255, 252, 230), (210, 240, 200))),
}


def title(name, tw):
    sc, trad, (top, bottom, edge, dark), (t_top, t_bottom) = TITLES[name]
    text = trad if tw else sc
    W, H = 380, 150
    g = xa.rng(700 + len(text))
    c = ribbon(W, H, top, bottom, edge, dark)
    size = 64 if len(text) == 2 else 54
    m = xa.text_mask(text, xa.FONT_BRUSH, size, (W, H), (W / 2, H * 0.47), stroke=2, ss=2,
                     spacing=int(size * 0.25))
    outline(c, m, (0, 0, 0), 5, 0.45, soft=2.5)
    outline(c, m, tuple(int(v * 0.55) for v in dark) if name != "lose" else (40, 44, 56), 3, 1.0)
    xa.over(c, xa.rgba(vertical(H, W, t_top, t_bottom), m))
    del g
    return c


def rays(n=480, colour=(255, 214, 100)):
    yy, xx = np.mgrid[0:n, 0:n].astype(np.float32)
    a = np.arctan2(yy - n / 2, xx - n / 2)
    r = np.sqrt((xx - n / 2) ** 2 + (yy - n / 2) ** 2) / (n / 2)
    beams = np.clip(np.cos(a * 12) * 1.5 - 0.2, 0, 1)
    fall = np.clip(1 - r, 0, 1) ** 1.3
    core = np.clip(1 - r * 2.2, 0, 1) ** 2
    m = np.clip(beams * fall * 0.8 + core * 0.7, 0, 1)
    c = xa.new_canvas(n, n)
    xa.paint(c, xa.blur(m, 2), colour, 0.9)
    return c


def result_panel(win):
    if win:
        return ui.panel(480, 420, (150, 34, 26), (90, 16, 12), radius=22, border=ui.GOLD,
                        border_w=3, alpha=0.95, seed=731)
    return ui.panel(480, 420, (70, 76, 96), (36, 40, 54), radius=22, border=(190, 196, 210),
                    border_w=3, alpha=0.95, seed=732)


def separator(win, w=420, h=10):
    c = xa.new_canvas(w, h)
    xs = np.linspace(-1, 1, w, dtype=np.float32)
    fade = np.clip(1 - np.abs(xs) ** 3, 0, 1)
    col = ui.GOLD if win else (190, 196, 210)
    m = np.zeros((h, w), np.float32)
    m[h // 2 - 1:h // 2 + 1, :] = fade[None, :]
    xa.paint(c, m, col, 0.9)
    dia = Image.new("L", (w * 4, h * 4), 0)
    ImageDraw.Draw(dia).polygon([(w * 2, 0), (w * 2 + h * 2, h * 2), (w * 2, h * 4),
                                 (w * 2 - h * 2, h * 2)], fill=255)
    xa.paint(c, xa.mask_array(dia.resize((w, h), Image.LANCZOS)), col, 1.0)
    return c


def sparkle(s, cx, cy, r):
    """A four-pointed glint."""
    img = Image.new("L", (s, s), 0)
    k = r * 0.22
    ImageDraw.Draw(img).polygon([(cx, cy - r), (cx + k, cy - k), (cx + r, cy), (cx + k, cy + k),
                                 (cx, cy + r), (cx - k, cy + k), (cx - r, cy), (cx - k, cy - k)],
                                fill=255)
    return xa.mask_array(img)


def coin_pile(win, n=96):
    s = n * 4
    c = xa.new_canvas(s, s)
    top, bottom, rim = (((255, 232, 120), (220, 150, 30), (150, 90, 20)) if win else
                        ((210, 210, 214), (140, 140, 148), (90, 90, 96)))
    spots = [(0.5, 0.66, 0.26), (0.3, 0.72, 0.2), (0.7, 0.72, 0.2), (0.5, 0.4, 0.24)]
    for (fx, fy, fr) in spots:
        cx, cy, r = fx * s, fy * s, fr * s
        xa.paint(c, xa.disc((s, s), cx, cy + r * 0.12, r, ss=1), rim, 1.0)
        face = xa.disc((s, s), cx, cy, r, ss=1)
        xa.over(c, xa.rgba(vertical(s, s, top, bottom), face))
        xa.paint(c, xa.ring((s, s), cx, cy, r * 0.78, r * 0.07, ss=1), rim, 0.8)
        hole = xa.rounded_rect((s, s), (cx - r * 0.22, cy - r * 0.22, cx + r * 0.22,
                                        cy + r * 0.22), r * 0.04, ss=1)
        xa.paint(c, hole, rim, 1.0)
    if win:
        for (fx, fy, fr) in ((0.2, 0.25, 0.09), (0.84, 0.3, 0.07), (0.74, 0.1, 0.05)):
            xa.paint(c, sparkle(s, fx * s, fy * s, fr * s), (255, 250, 220), 1.0)
    return xa.to_image(c).resize((n, n), Image.LANCZOS)


def main():
    xa.save(chi(), "Effect/chi")
    xa.save(jiangjun(False), "Effect/jiangjun")
    xa.save(jiangjun(True), "Effect/jiangjun_tw")
    xa.save(juesha(False), "Effect/juesha")
    xa.save(juesha(True), "Effect/juesha_tw")
    for i, f in enumerate(juesha_frames()):
        xa.save(f, "Effect/jueshaanim_%d" % i)
    xa.save(tip_frame(), "Effect/tip_frame")
    for name in TITLES:
        xa.save(title(name, False), "Result/" + name)
        xa.save(title(name, True), "Result/" + name + "_tw")
    xa.save(rays(), "Result/rays")
    xa.save(rays(colour=(200, 210, 230)), "Result/rays_gray")
    xa.save(result_panel(True), "Result/panel_win")
    xa.save(result_panel(False), "Result/panel_lose")
    xa.save(separator(True), "Result/line_win")
    xa.save(separator(False), "Result/line_lose")
    xa.save(coin_pile(True), "Result/coin_win")
    xa.save(coin_pile(False), "Result/coin_lose")


if __name__ == "__main__":
    main()
