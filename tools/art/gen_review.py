# Usage: /usr/bin/python3 tools/art/gen_review.py   (writes assets/UI/review/*.png)
"""The review screen's pictures: the plate behind the score curve, the head of the two arrows
on the board and the dot that marks a move on the curve.

The head and the dot are white, so the screen tints them (green for the better move, red for the
punishing reply; yellow, orange and red for the three marks). The head points right: the screen
turns it along its arrow.
"""

import numpy as np

import gen_ui as ui
import xqart as xa


def curve_plate(w=480, h=112):
    # Dark lacquer with a thin gold edge, like the table's thinking notice.
    return ui.panel(w - 12, h - 12, (40, 28, 20), (20, 13, 9), radius=10, border=ui.GOLD,
                    border_w=2, inner_line=False, alpha=0.92, seed=941)


def arrow_head(n=32):
    # A triangle pointing right, its tip on the right edge, supersampled for a clean edge.
    def fn(d, s):
        d.polygon([(1 * s, 2 * s), ((n - 1) * s, (n / 2) * s), (1 * s, (n - 2) * s)], fill=255)

    m = xa.supersampled(n, n, 4, fn)
    c = xa.new_canvas(n, n)
    xa.paint(c, m, (255, 255, 255), 1.0)
    return c


def dot(n=16):
    m = xa.disc((n, n), n / 2, n / 2, n / 2 - 1)
    c = xa.new_canvas(n, n)
    xa.paint(c, m, (255, 255, 255), 1.0)
    # A darker rim keeps the dot apart from the curve's line.
    rim = xa.ring((n, n), n / 2, n / 2, n / 2 - 1, 1.5)
    xa.paint(c, rim, (40, 20, 10), 0.8)
    return c


def main():
    xa.save(curve_plate(), "UI/review/curve_bg")
    xa.save(arrow_head(), "UI/review/arrow_head")
    xa.save(dot(), "UI/review/mark_dot")


if __name__ == "__main__":
    main()
