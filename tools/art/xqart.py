# Shared drawing helpers for the art generators (imported, not run).
"""Noise, wood, text masks, discs and PNG writing for the generators in tools/art/.

Everything here is deterministic: callers pass their own numpy Generator built from a fixed seed.
Images are handled as float RGBA arrays (H x W x 4, straight alpha, 0..1) or PIL images.
"""

import os

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(REPO, "assets")

# Fonts (Debian packages fonts-lxgw-wenkai, fonts-arphic-ukai, fonts-wqy-microhei).
FONT_KAI_BOLD = "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Bold.ttf"
FONT_KAI = "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf"
FONT_UKAI = "/usr/share/fonts/truetype/arphic/ukai.ttc"
# The brush hand of the pieces, the effects and the result titles: AR PL UKai has the thick and
# thin strokes of a real brush; it is light, so callers give it a stroke to carry its weight.
FONT_BRUSH = FONT_UKAI
FONT_SANS = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

_font_cache = {}


def font(path, size):
    key = (path, size)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, size)
    return _font_cache[key]


def rng(seed):
    return np.random.default_rng(seed)


# ---------------------------------------------------------------------------------------------
# Noise and textures


def value_noise(w, h, cell, g):
    """Smooth noise in 0..1 with features about `cell` pixels apart."""
    gw = max(2, int(np.ceil(w / cell)) + 3)
    gh = max(2, int(np.ceil(h / cell)) + 3)
    grid = g.random((gh, gw)).astype(np.float32)
    img = Image.fromarray(grid, mode="F").resize((int(gw * cell), int(gh * cell)), Image.BICUBIC)
    arr = np.asarray(img, dtype=np.float32)
    ox = int(cell)
    oy = int(cell)
    return np.clip(arr[oy:oy + h, ox:ox + w], 0.0, 1.0)


def aniso_noise(w, h, g, cell_x, cell_y):
    """Noise whose features are cell_x long and cell_y tall (wood streaks, fibres)."""
    gw = max(2, int(np.ceil(w / cell_x)) + 3)
    gh = max(2, int(np.ceil(h / cell_y)) + 3)
    grid = g.random((gh, gw)).astype(np.float32)
    img = Image.fromarray(grid, mode="F").resize((int(gw * cell_x), int(gh * cell_y)),
                                                  Image.BICUBIC)
    arr = np.asarray(img, dtype=np.float32)
    return np.clip(arr[int(cell_y):int(cell_y) + h, int(cell_x):int(cell_x) + w], 0.0, 1.0)


def fbm(w, h, g, cell=64, octaves=4, persistence=0.5):
    total = np.zeros((h, w), np.float32)
    amp = 1.0
    norm = 0.0
    c = float(cell)
    for _ in range(octaves):
        total += amp * value_noise(w, h, max(c, 1.5), g)
        norm += amp
        amp *= persistence
        c /= 2.0
    return total / norm


def lerp_color(a, b, t):
    a = np.asarray(a, np.float32) / 255.0
    b = np.asarray(b, np.float32) / 255.0
    t = t[..., None]
    return a + (b - a) * t


def wood(w, h, g, light, dark, rings=6.0, warp=0.8, grain=0.45):
    """Plank wood with its grain along x: long wavy rings and fine streaks. Returns RGB float."""
    yy = np.mgrid[0:h, 0:w][0].astype(np.float32)
    n1 = aniso_noise(w, h, g, w / 1.5, h / 3.0)
    n3 = aniso_noise(w, h, g, w / 4.0, h / 8.0)
    v = (yy / h) * rings + warp * (n1 * 2.0 + n3 * 0.6)
    ring = (0.5 + 0.5 * np.sin(v * 2 * np.pi)) ** 2.2
    streaks = aniso_noise(w, h, g, 80.0, 1.5)
    n2 = fbm(w, h, g, cell=120, octaves=3)
    t = 0.4 * ring + 0.3 * n2 + grain * (streaks - 0.5) + 0.15
    return lerp_color(light, dark, np.clip(t, 0, 1))


def paper(w, h, g, base, fiber_color, fibers=500):
    """Rice paper: a soft mottled base with thin fibres."""
    n = fbm(w, h, g, cell=80, octaves=5, persistence=0.55)
    base = np.asarray(base, np.float32) / 255.0
    rgb = base[None, None, :] * (0.93 + 0.1 * n[..., None])
    fib = Image.new("L", (w * 2, h * 2), 0)
    d = ImageDraw.Draw(fib)
    for _ in range(fibers):
        x, y = g.random() * w * 2, g.random() * h * 2
        length = 10 + g.random() * 50
        a = g.random() * np.pi
        pts = []
        for k in range(6):
            t = k / 5.0
            pts.append((x + np.cos(a) * length * t + g.normal() * 2,
                        y + np.sin(a) * length * t + g.normal() * 2))
        d.line(pts, fill=int(40 + g.random() * 60), width=1)
    fib = np.asarray(fib.resize((w, h), Image.LANCZOS), np.float32) / 255.0
    fc = np.asarray(fiber_color, np.float32) / 255.0
    rgb = rgb * (1 - fib[..., None]) + fc[None, None, :] * fib[..., None]
    return np.clip(rgb, 0, 1)


# ---------------------------------------------------------------------------------------------
# Conversions and compositing


def rgba(rgb, alpha=None):
    h, w = rgb.shape[:2]
    if alpha is None:
        alpha = np.ones((h, w), np.float32)
    return np.dstack([rgb, alpha]).astype(np.float32)


def to_image(arr):
    arr = np.clip(arr, 0, 1)
    mode = "RGBA" if arr.shape[2] == 4 else "RGB"
    return Image.fromarray((arr * 255.0 + 0.5).astype(np.uint8), mode)


def from_image(img):
    return np.asarray(img.convert("RGBA"), np.float32) / 255.0


def mask_array(img):
    return np.asarray(img.convert("L"), np.float32) / 255.0


def over(dst, src, x=0, y=0):
    """Alpha-composites float RGBA `src` onto `dst` (in place) with its top-left at (x, y)."""
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(W, x + w), min(H, y + h)
    if x0 >= x1 or y0 >= y1:
        return dst
    s = src[y0 - y:y1 - y, x0 - x:x1 - x]
    d = dst[y0:y1, x0:x1]
    sa = s[..., 3:4]
    da = d[..., 3:4]
    oa = sa + da * (1 - sa)
    safe = np.where(oa > 1e-6, oa, 1)
    rgb = (s[..., :3] * sa + d[..., :3] * da * (1 - sa)) / safe
    d[..., :3] = rgb
    d[..., 3:4] = oa
    return dst


def paint(dst, mask, color, alpha=1.0, x=0, y=0):
    """Paints a flat colour through a 0..1 mask (array) onto dst."""
    h, w = mask.shape
    layer = np.zeros((h, w, 4), np.float32)
    layer[..., :3] = np.asarray(color[:3], np.float32) / 255.0
    layer[..., 3] = mask * alpha
    return over(dst, layer, x, y)


def blur(mask, radius):
    img = Image.fromarray((np.clip(mask, 0, 1) * 255).astype(np.uint8), "L")
    return np.asarray(img.filter(ImageFilter.GaussianBlur(radius)), np.float32) / 255.0


def shift(mask, dx, dy):
    out = np.zeros_like(mask)
    h, w = mask.shape[:2]
    xs0, xd0 = (0, dx) if dx >= 0 else (-dx, 0)
    ys0, yd0 = (0, dy) if dy >= 0 else (-dy, 0)
    ww, hh = w - abs(dx), h - abs(dy)
    out[yd0:yd0 + hh, xd0:xd0 + ww] = mask[ys0:ys0 + hh, xs0:xs0 + ww]
    return out


def dilate(mask, px):
    if px <= 0:
        return mask
    img = Image.fromarray((np.clip(mask, 0, 1) * 255).astype(np.uint8), "L")
    img = img.filter(ImageFilter.MaxFilter(2 * px + 1))
    return np.asarray(img, np.float32) / 255.0


# ---------------------------------------------------------------------------------------------
# Shapes and text (masks are drawn supersampled and reduced for smooth edges)


def supersampled(w, h, ss, draw_fn):
    img = Image.new("L", (w * ss, h * ss), 0)
    draw_fn(ImageDraw.Draw(img), ss)
    return mask_array(img.resize((w, h), Image.LANCZOS))


def disc(size, cx, cy, r, ss=4):
    def fn(d, s):
        d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=255)

    return supersampled(size[0], size[1], ss, fn)


def ring(size, cx, cy, r, width, ss=4):
    def fn(d, s):
        d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=255)
        ri = r - width
        d.ellipse([(cx - ri) * s, (cy - ri) * s, (cx + ri) * s, (cy + ri) * s], fill=0)

    return supersampled(size[0], size[1], ss, fn)


def rounded_rect(size, box, radius, ss=4):
    def fn(d, s):
        d.rounded_rectangle([box[0] * s, box[1] * s, box[2] * s - 1, box[3] * s - 1],
                            radius=radius * s, fill=255)

    return supersampled(size[0], size[1], ss, fn)


def text_mask(text, path, size, canvas, center, stroke=0, ss=2, spacing=0):
    """Mask of `text` centred on `center` within a canvas (w, h)."""
    w, h = canvas
    f = font(path, size * ss)
    img = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(img)
    if spacing:
        # Lay the characters out one by one with extra space between them.
        widths = [d.textbbox((0, 0), ch, font=f, stroke_width=stroke * ss)[2] for ch in text]
        total = sum(widths) + spacing * ss * (len(text) - 1)
        x = center[0] * ss - total / 2
        for ch, cw in zip(text, widths):
            d.text((x + cw / 2, center[1] * ss), ch, font=f, fill=255, anchor="mm",
                   stroke_width=stroke * ss, stroke_fill=255)
            x += cw + spacing * ss
    else:
        d.text((center[0] * ss, center[1] * ss), text, font=f, fill=255, anchor="mm",
               stroke_width=stroke * ss, stroke_fill=255)
    return mask_array(img.resize((w, h), Image.LANCZOS))


def glyph_box(text, path, size):
    f = font(path, size)
    img = Image.new("L", (size * (len(text) + 2), size * 3), 0)
    d = ImageDraw.Draw(img)
    d.text((size, size), text, font=f, fill=255)
    return img.getbbox()


def gradient_v(h, w, top, bottom):
    t = np.linspace(0, 1, h, dtype=np.float32)[:, None] * np.ones((1, w), np.float32)
    return lerp_color(top, bottom, t)


# ---------------------------------------------------------------------------------------------
# Writing


def save(img, respath, colors=0):
    """Writes assets/<respath>.png. With colors > 0 the image is palette-quantised (smaller)."""
    if isinstance(img, np.ndarray):
        img = to_image(img)
    out = os.path.join(ASSETS, respath + ".png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if colors:
        if img.mode == "RGBA":
            q = img.quantize(colors=colors, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        else:
            q = img.quantize(colors=colors, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        q.save(out, optimize=True)
    else:
        img.save(out, optimize=True)
    return out


def new_canvas(w, h):
    return np.zeros((h, w, 4), np.float32)
