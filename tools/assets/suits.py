"""Suit symbols as vector shapes (0 spades, 1 hearts, 2 diamonds, 3 clubs)."""
import math

from PIL import Image, ImageDraw

BLACK = (26, 26, 32)
RED = (200, 24, 40)


def suit_colour(suit):
    return RED if suit in (1, 2) else BLACK


def _heart(n=90):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x / 34.0, -(y + 2.5) / 30.0))
    return pts  # unit-ish shape, about 0.94 wide and 1.0 high, centred


def shape(suit, cx, cy, size, flip=False):
    """Polygons (lists of points) and circles (cx, cy, r) of one symbol `size` points high."""
    s = size
    sign = -1 if flip else 1
    polys, circles = [], []

    def P(x, y):
        return (cx + x * s, cy + sign * y * s)

    if suit == 1:
        polys.append([P(x, y) for x, y in _heart()])
    elif suit == 2:
        # a rhombus whose sides bow slightly inwards, the classic diamond
        corners = [(0.0, -0.5), (0.38, 0.0), (0.0, 0.5), (-0.38, 0.0)]
        pts = []
        for i in range(4):
            (x0, y0), (x1, y1) = corners[i], corners[(i + 1) % 4]
            for j in range(16):
                t = j / 16
                bow = 0.035 * math.sin(math.pi * t)
                mx, my = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
                length = math.hypot(mx, my) or 1.0
                pts.append((mx - mx / length * bow, my - my / length * bow))
        polys.append([P(x, y) for x, y in pts])
    elif suit == 0:
        polys.append([P(x * 1.02, -y * 0.86 - 0.07) for x, y in _heart()])
        polys.append([P(-0.05, 0.12), P(0.05, 0.12), P(0.17, 0.5), P(-0.17, 0.5)])
    else:
        r = 0.205
        circles += [(P(0, -0.26)[0], P(0, -0.26)[1], r * s), (P(-0.235, 0.07)[0], P(-0.235, 0.07)[1], r * s),
                    (P(0.235, 0.07)[0], P(0.235, 0.07)[1], r * s)]
        polys.append([P(0, -0.2), P(0.12, 0.05), P(0, 0.12), P(-0.12, 0.05)])
        polys.append([P(-0.05, 0.0), P(0.05, 0.0), P(0.17, 0.5), P(-0.17, 0.5)])
    return polys, circles


def draw(canvas, suit, cx, cy, size, colour=None, flip=False):
    fill = colour or suit_colour(suit)
    if len(fill) == 3:
        fill = fill + (255,)
    # the symbol is one shape: draw its parts into one mask so a translucent colour does not
    # darken where the parts overlap
    mask = Image.new("L", canvas.img.size, 0)
    d = ImageDraw.Draw(mask)
    polys, circles = shape(suit, cx, cy, size, flip)
    for poly in polys:
        d.polygon([(canvas.p(x), canvas.p(y)) for x, y in poly], fill=255)
    for x, y, r in circles:
        d.ellipse(canvas.box(x - r, y - r, x + r, y + r), fill=255)
    if fill[3] < 255:
        mask = mask.point(lambda v: v * fill[3] // 255)
    layer = Image.new("RGBA", canvas.img.size, fill[:3] + (0,))
    layer.putalpha(mask)
    canvas.over(layer)
