# Usage: /usr/bin/python3 tools/art/gen_shop.py   (writes assets/UI/shop/*.png)
"""Shop pictures: the panel, its three tabs, the paper cards the goods stand on, the price and
video buttons, the four gold packs, the frame round a board's thumbnail and the frame of the
full-size board preview.

The shop is one of the lacquer-and-wood panels of the menu: a red lacquer frame with gold trim
round a warm wood face, paper cards with a gold edge for the goods. Drawn at the size shown on
the 540-wide screen (the scenes carry them to the canvas).
"""

import numpy as np
from PIL import Image

import gen_ui as gu
import xqart as xa


def card(w=150, h=200):
    """A paper card with a gold edge, for one good."""
    c = gu.panel(w, h, (252, 242, 218), (234, 214, 176), radius=14, border=gu.GOLD_DARK,
                 border_w=2, inner_line=True, seed=611)
    return c


def board_frame(w=150, h=170):
    """A dark wood frame the board's thumbnail sits in."""
    return gu.panel(w, h, gu.WOOD, gu.WOOD_DARK, radius=10, border=gu.GOLD, border_w=2,
                    inner_line=False, seed=613)


def coin_pile(n, size=96):
    """n coins heaped on a little mound: 1, 3, 6 and 10 for the four packs."""
    coin = xa.from_image(gu.coin().resize((40, 40), Image.LANCZOS))
    c = xa.new_canvas(size, size)
    sh = xa.blur(xa.disc((size, size), size / 2, size * 0.84, size * 0.36, ss=2), 4)
    xa.paint(c, sh * 0.6, (60, 30, 10), 0.5)
    rows = {1: [1], 3: [2, 1], 6: [3, 2, 1], 10: [4, 3, 2, 1]}[n]
    y = size * 0.80 - 20
    for k, count in enumerate(rows):
        x0 = size / 2 - count * 15
        for i in range(count):
            xa.over(c, coin, int(x0 + i * 30 - 5), int(y))
        y -= 16 if k < len(rows) - 1 else 0
    return c


def preview_frame(w=560, h=620):
    """The frame of the full-size preview: lacquer round wood, room for a 520 x 576 board."""
    return gu.big_panel(w, h, 617)


def main():
    xa.save(gu.big_panel(500, 820, 601), "UI/shop/shop_panel")
    xa.save(gu.toggle(150, 56, True), "UI/shop/tab_on")
    xa.save(gu.toggle(150, 56, False), "UI/shop/tab_off")
    xa.save(card(), "UI/shop/card")
    xa.save(card(460, 96), "UI/shop/row")
    xa.save(board_frame(), "UI/shop/board_frame")
    xa.save(gu.plain_button(130, 48, "gold"), "UI/shop/btn_price")
    xa.save(gu.plain_button(130, 48, "green"), "UI/shop/btn_video")
    xa.save(gu.plain_button(130, 48, "gray"), "UI/shop/btn_wait")
    for i, n in enumerate((1, 3, 6, 10)):
        xa.save(coin_pile(n), "UI/shop/gold_%d" % (i + 1))
    xa.save(preview_frame(), "UI/shop/preview_frame")
    # The video mark, again at the buttons' scale.
    xa.save(np.asarray(gu.video_icon(28)).astype(np.float32) / 255.0, "UI/shop/video_mark")


if __name__ == "__main__":
    main()
