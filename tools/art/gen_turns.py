# Usage: /usr/bin/python3 tools/art/gen_turns.py   (writes assets/Effect/turn_*.png, thinking_*.png)
"""Whose turn it is: the two plaques of the two-player table, 红方走棋 and 黑方走棋 (with their
traditional forms), each with a small piece of its side, and the plate of the computer's
thinking notice with the dot that pulses after its words.

The plaques are lacquer pills with a gold edge and the words in the brush hand of the pieces
(AR PL UKai); they sit at the moving side's edge of the board, off the river.
"""


import gen_pieces as gp
import gen_ui as ui
import xqart as xa

W, H = 200, 44


def plaque(words, red, seed):
    top, bottom = ((186, 44, 34), (112, 18, 14)) if red else ((64, 60, 64), (26, 24, 28))
    c = ui.panel(W - 12, H - 12, top, bottom, radius=16, border=ui.GOLD, border_w=2,
                 inner_line=False, alpha=0.96, seed=seed)
    # The side's own general at the left end, as it stands on the board.
    char, ink = ("帥", gp.RED_INK) if red else ("將", gp.BLACK_INK)
    piece = xa.from_image(gp.piece(char, ink, seed).resize((34, 34)))
    xa.over(c, piece, 6, (H - 34) // 2)
    m = xa.text_mask(words, xa.FONT_BRUSH, 25, (W, H), (W / 2 + 18, H / 2), stroke=1, ss=4,
                     spacing=3)
    xa.paint(c, xa.dilate(m, 1), (40, 10, 6), 0.6)
    xa.over(c, xa.rgba(xa.gradient_v(H, W, (255, 246, 200), (240, 196, 96)), m))
    return c


def thinking_plate(w=236, h=44):
    return ui.panel(w - 12, h - 12, (44, 30, 22), (22, 14, 10), radius=16, border=ui.GOLD,
                    border_w=2, inner_line=False, alpha=0.9, seed=905)


def dot(n=12):
    s = n * 4
    c = xa.new_canvas(s, s)
    xa.paint(c, xa.disc((s, s), s / 2, s / 2, s * 0.32, ss=1), ui.GOLD, 1.0)
    xa.paint(c, xa.blur(xa.disc((s, s), s / 2 - 3, s / 2 - 3, s * 0.1, ss=1), 2),
             (255, 250, 220), 0.8)
    return xa.to_image(c).resize((n, n), xa.Image.LANCZOS)


def main():
    xa.save(plaque("红方走棋", True, 901), "Effect/turn_red")
    xa.save(plaque("紅方走棋", True, 902), "Effect/turn_red_tw")
    xa.save(plaque("黑方走棋", False, 903), "Effect/turn_black")
    xa.save(plaque("黑方走棋", False, 904), "Effect/turn_black_tw")
    xa.save(thinking_plate(), "Effect/thinking_plate")
    xa.save(dot(), "Effect/thinking_dot")


if __name__ == "__main__":
    main()
