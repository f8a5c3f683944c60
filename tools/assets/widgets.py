"""Buttons, text pictures, panels and small icons in one house style."""
import math

from PIL import Image, ImageDraw

import suits
from common import (Canvas, fill_mask, fit_size, mix, rounded_mask, shadow, star_points, text)

THEMES = {
    # body top, body bottom, border / label outline
    "green": ((92, 190, 96), (34, 122, 54), (16, 72, 30)),
    "orange": ((255, 184, 72), (224, 112, 20), (128, 58, 6)),
    "blue": ((90, 162, 236), (34, 92, 178), (16, 46, 104)),
    "red": ((240, 104, 96), (186, 38, 40), (104, 16, 18)),
    "purple": ((170, 120, 230), (104, 58, 170), (56, 26, 100)),
    "dark": ((86, 96, 112), (44, 50, 62), (18, 20, 26)),
    "gold": ((255, 222, 120), (214, 150, 30), (120, 76, 8)),
    "teal": ((84, 200, 196), (24, 130, 136), (8, 70, 74)),
}

GOLD = (240, 196, 80)
CREAM = (251, 246, 234)


def body(c, x0, y0, x1, y1, theme, radius=None):
    top, bottom, edge = THEMES[theme]
    r = radius if radius is not None else min(12, (y1 - y0) * 0.32)
    mask = rounded_mask(c, x0, y0, x1, y1, r)
    shadow(c, mask, offset=(0, 1.4), blur=1.2, alpha=120)
    fill_mask(c, mask, top, bottom)
    # gloss on the upper half
    gloss = rounded_mask(c, x0 + 2, y0 + 1.5, x1 - 2, y0 + (y1 - y0) * 0.5, max(1, r - 2))
    fill_mask(c, gloss, (255, 255, 255, 70), (255, 255, 255, 12))
    c.draw.rounded_rectangle(c.box(x0, y0, x1, y1), radius=c.p(r), outline=edge + (255,), width=c.p(1.1))


def button(w, h, label, theme="green", icon=None, size=None, label_colour=(255, 255, 255), icon_size=30):
    """A rounded button picture; the label is shrunk until it fits beside its icon."""
    c = Canvas(w, h)
    body(c, 1, 1, w - 1, h - 3, theme)
    edge = THEMES[theme][2]
    cy = (h - 2) / 2
    x_text, room = w / 2, w - 14
    if icon:
        isz = min(h - 14, icon_size)
        if label:
            ix = 6 + isz / 2
            x_text = ix + isz / 2 + (w - (ix + isz / 2)) / 2 - 1.5
            room = w - (ix + isz / 2) - 8
        else:
            ix = w / 2
        icon(c, ix, cy, isz)
    if label:
        s = fit_size(c, label, "bold", size or min(h * 0.38, 20), room)
        text(c, x_text, cy, label, s, label_colour, stroke=max(0.8, s * 0.07), stroke_colour=edge, drop=0.8)
    return c.result()


def round_button(d, theme, icon):
    c = Canvas(d, d)
    top, bottom, edge = THEMES[theme]
    mask = rounded_mask(c, 1, 1, d - 1, d - 3, (d - 4) / 2)
    shadow(c, mask, offset=(0, 1.2), blur=1.0, alpha=120)
    fill_mask(c, mask, top, bottom)
    gloss = rounded_mask(c, 4, 2.5, d - 4, d * 0.5, (d - 8) / 3)
    fill_mask(c, gloss, (255, 255, 255, 70), (255, 255, 255, 10))
    c.draw.ellipse(c.box(1, 1, d - 1, d - 3), outline=edge + (255,), width=c.p(1.1))
    icon(c, d / 2, (d - 2) / 2, d * 0.55)
    return c.result()


def word_picture(w, h, words, size=None, colour=(255, 255, 255), outline=(20, 40, 28), kind="bold"):
    c = Canvas(w, h)
    s = fit_size(c, words, kind, size or h * 0.8, w - 2)
    text(c, w / 2, h / 2, words, s, colour, kind=kind, stroke=max(0.7, s * 0.08), stroke_colour=outline, drop=0.7)
    return c.result()


def panel(c, x0, y0, x1, y1, top=(40, 74, 60), bottom=(22, 46, 38), border=GOLD, radius=16):
    # Boxes with their last pixels inside keep the right edge as wide as the left (see Canvas.inside).
    mask = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(c.inside(x0, y0, x1, y1), radius=c.p(radius), fill=255)
    shadow(c, mask, offset=(0, 2.5), blur=3, alpha=130)
    fill_mask(c, mask, top, bottom)
    c.draw.rounded_rectangle(c.inside(x0, y0, x1, y1), radius=c.p(radius), outline=border + (255,), width=c.p(2))
    c.draw.rounded_rectangle(c.inside(x0 + 4, y0 + 4, x1 - 4, y1 - 4), radius=c.p(max(2, radius - 4)),
                             outline=border + (90,), width=c.p(0.8))


def box(c, x0, y0, x1, y1, alpha=70, radius=8):
    c.draw.rounded_rectangle(c.box(x0, y0, x1, y1), radius=c.p(radius), fill=(0, 0, 0, alpha),
                             outline=(255, 255, 255, 40), width=c.p(0.8))


# ---- icons: each draws into a square of side s centred on (x, y) ----

WHITE = (255, 255, 255, 255)


def _pts(c, pts):
    return [(c.p(a), c.p(b)) for a, b in pts]


def icon_bulb(c, x, y, s):
    r = s * 0.3
    c.draw.ellipse(c.box(x - r, y - s * 0.42, x + r, y - s * 0.42 + 2 * r), fill=(255, 236, 130, 255),
                   outline=(130, 90, 10, 255), width=c.p(0.8))
    c.draw.rounded_rectangle(c.box(x - r * 0.55, y + s * 0.12, x + r * 0.55, y + s * 0.4), radius=c.p(1),
                             fill=(230, 230, 236, 255), outline=(90, 90, 100, 255), width=c.p(0.6))


def icon_undo(c, x, y, s):
    r = s * 0.32
    c.draw.arc(c.box(x - r, y - r, x + r, y + r), -150, 150, fill=WHITE, width=c.p(max(1.6, s * 0.13)))
    a = math.radians(-150)
    ax, ay = x + r * math.cos(a), y + r * math.sin(a)
    c.draw.polygon(_pts(c, [(ax - s * 0.2, ay - s * 0.02), (ax + s * 0.1, ay - s * 0.22),
                            (ax + s * 0.12, ay + s * 0.16)]), fill=WHITE)


def icon_item(c, x, y, s):
    c.draw.polygon(_pts(c, star_points(x, y, s * 0.45, s * 0.2)), fill=(255, 226, 90, 255),
                   outline=(140, 90, 10, 255), width=c.p(0.7))


def icon_pause(c, x, y, s):
    for dx in (-0.2, 0.2):
        c.draw.rounded_rectangle(c.box(x + dx * s - s * 0.1, y - s * 0.34, x + dx * s + s * 0.1, y + s * 0.34),
                                 radius=c.p(0.8), fill=WHITE)


def icon_gear(c, x, y, s):
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = s * (0.46 if (i // 3) % 2 == 0 else 0.36)
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    c.draw.polygon(_pts(c, pts), fill=WHITE)
    r = s * 0.15
    c.draw.ellipse(c.box(x - r, y - r, x + r, y + r), fill=(60, 70, 86, 255))


def icon_back(c, x, y, s):
    w = max(1.6, s * 0.15)
    c.draw.line(_pts(c, [(x + s * 0.36, y), (x - s * 0.3, y)]), fill=WHITE, width=c.p(w))
    c.draw.line(_pts(c, [(x - s * 0.02, y - s * 0.3), (x - s * 0.34, y), (x - s * 0.02, y + s * 0.3)]),
                fill=WHITE, width=c.p(w), joint="curve")


def icon_close(c, x, y, s):
    w = max(1.6, s * 0.16)
    for d in (-1, 1):
        c.draw.line(_pts(c, [(x - s * 0.3, y - d * s * 0.3), (x + s * 0.3, y + d * s * 0.3)]), fill=WHITE,
                    width=c.p(w))


def icon_trophy(c, x, y, s):
    g = (255, 214, 80, 255)
    c.draw.chord(c.box(x - s * 0.3, y - s * 0.62, x + s * 0.3, y + s * 0.12), 0, 180, fill=g)
    c.draw.rectangle(c.box(x - s * 0.3, y - s * 0.42, x + s * 0.3, y - s * 0.25), fill=g)
    c.draw.rectangle(c.box(x - s * 0.06, y + s * 0.1, x + s * 0.06, y + s * 0.3), fill=g)
    c.draw.rounded_rectangle(c.box(x - s * 0.24, y + s * 0.28, x + s * 0.24, y + s * 0.42), radius=c.p(1), fill=g)
    for d in (-1, 1):
        c.draw.arc(c.box(x + d * s * 0.3 - s * 0.14, y - s * 0.38, x + d * s * 0.3 + s * 0.14, y - s * 0.06),
                   90 if d > 0 else -90 + 180, 270 if d > 0 else 90 + 180, fill=g, width=c.p(max(1, s * 0.07)))


def icon_bars(c, x, y, s):
    for i, hgt in enumerate((0.45, 0.75, 0.3)):
        bx = x + (i - 1) * s * 0.3
        c.draw.rectangle(c.box(bx - s * 0.12, y + s * 0.4 - s * hgt, bx + s * 0.12, y + s * 0.4), fill=WHITE)


def icon_people(c, x, y, s):
    for dx, col in ((-0.2, (255, 255, 255, 255)), (0.22, (220, 235, 255, 255))):
        px = x + dx * s
        c.draw.ellipse(c.box(px - s * 0.14, y - s * 0.4, px + s * 0.14, y - s * 0.12), fill=col)
        c.draw.chord(c.box(px - s * 0.26, y - s * 0.06, px + s * 0.26, y + s * 0.6), 180, 360, fill=col)


def icon_share(c, x, y, s):
    nodes = [(x + s * 0.28, y - s * 0.3), (x - s * 0.28, y), (x + s * 0.28, y + s * 0.3)]
    c.draw.line(_pts(c, nodes), fill=WHITE, width=c.p(max(1.2, s * 0.08)))
    for nx, ny in nodes:
        c.draw.ellipse(c.box(nx - s * 0.13, ny - s * 0.13, nx + s * 0.13, ny + s * 0.13), fill=WHITE)


def icon_play(c, x, y, s):
    c.draw.rounded_rectangle(c.box(x - s * 0.44, y - s * 0.3, x + s * 0.44, y + s * 0.3), radius=c.p(s * 0.12),
                             fill=WHITE)
    c.draw.polygon(_pts(c, [(x - s * 0.1, y - s * 0.15), (x + s * 0.18, y), (x - s * 0.1, y + s * 0.15)]),
                   fill=(200, 40, 40, 255))


def icon_bubble(c, x, y, s):
    c.draw.ellipse(c.box(x - s * 0.42, y - s * 0.34, x + s * 0.42, y + s * 0.22), fill=WHITE)
    c.draw.polygon(_pts(c, [(x - s * 0.2, y + s * 0.12), (x - s * 0.3, y + s * 0.4), (x + s * 0.02, y + s * 0.18)]),
                   fill=WHITE)


def icon_star(c, x, y, s):
    c.draw.polygon(_pts(c, star_points(x, y, s * 0.46, s * 0.2)), fill=WHITE)


def icon_grid(c, x, y, s):
    for i in range(2):
        for j in range(2):
            bx, by = x + (i - 0.5) * s * 0.44, y + (j - 0.5) * s * 0.44
            c.draw.rounded_rectangle(c.box(bx - s * 0.17, by - s * 0.17, bx + s * 0.17, by + s * 0.17),
                                     radius=c.p(s * 0.05), fill=WHITE)


def icon_pad(c, x, y, s):
    c.draw.rounded_rectangle(c.box(x - s * 0.46, y - s * 0.22, x + s * 0.46, y + s * 0.26), radius=c.p(s * 0.2),
                             fill=WHITE)
    d = (60, 70, 90, 255)
    c.draw.rectangle(c.box(x - s * 0.32, y - s * 0.02, x - s * 0.12, y + s * 0.05), fill=d)
    c.draw.rectangle(c.box(x - s * 0.255, y - s * 0.09, x - s * 0.185, y + s * 0.12), fill=d)
    c.draw.ellipse(c.box(x + s * 0.14, y - s * 0.08, x + s * 0.24, y + s * 0.02), fill=d)
    c.draw.ellipse(c.box(x + s * 0.24, y + s * 0.02, x + s * 0.34, y + s * 0.12), fill=d)


def icon_sound(c, x, y, s, on=True):
    c.draw.polygon(_pts(c, [(x - s * 0.42, y - s * 0.13), (x - s * 0.22, y - s * 0.13), (x, y - s * 0.36),
                            (x, y + s * 0.36), (x - s * 0.22, y + s * 0.13), (x - s * 0.42, y + s * 0.13)]),
                   fill=WHITE)
    if on:
        for r in (0.2, 0.36):
            c.draw.arc(c.box(x - s * r + s * 0.04, y - s * r, x + s * r + s * 0.04, y + s * r), -50, 50, fill=WHITE,
                       width=c.p(max(1, s * 0.07)))
    else:
        for d in (-1, 1):
            c.draw.line(_pts(c, [(x + s * 0.1, y - d * s * 0.16), (x + s * 0.42, y + d * s * 0.16)]), fill=WHITE,
                        width=c.p(max(1, s * 0.08)))


def icon_bell(c, x, y, s, on=True):
    c.draw.chord(c.box(x - s * 0.3, y - s * 0.4, x + s * 0.3, y + s * 0.4), 180, 360, fill=WHITE)
    c.draw.rectangle(c.box(x - s * 0.3, y - s * 0.02, x + s * 0.3, y + s * 0.2), fill=WHITE)
    c.draw.rectangle(c.box(x - s * 0.4, y + s * 0.18, x + s * 0.4, y + s * 0.26), fill=WHITE)
    c.draw.ellipse(c.box(x - s * 0.08, y + s * 0.26, x + s * 0.08, y + s * 0.4), fill=WHITE)
    if not on:
        c.draw.line(_pts(c, [(x - s * 0.42, y - s * 0.42), (x + s * 0.42, y + s * 0.42)]), fill=(200, 40, 40, 255),
                    width=c.p(max(1.2, s * 0.1)))


def icon_info(c, x, y, s):
    c.draw.ellipse(c.box(x - s * 0.42, y - s * 0.42, x + s * 0.42, y + s * 0.42), outline=WHITE,
                   width=c.p(max(1, s * 0.08)))
    text(c, x, y + s * 0.02, "i", s * 0.6, (255, 255, 255), kind="serif")


def icon_home(c, x, y, s, left=True):
    # a row of four small cards standing on the chosen side
    for i in range(4):
        cx = x + (i - 1.5) * s * 0.22 + (-s * 0.1 if left else s * 0.1)
        c.draw.rounded_rectangle(c.box(cx - s * 0.1, y - s * 0.16, cx + s * 0.1, y + s * 0.16), radius=c.p(0.6),
                                 fill=WHITE if (i < 2) == left else (255, 255, 255, 110))


def icon_arrow_lr(c, x, y, s, left=True):
    d = -1 if left else 1
    c.draw.polygon(_pts(c, [(x + d * s * 0.4, y), (x - d * s * 0.05, y - s * 0.32), (x - d * s * 0.05, y - s * 0.12),
                            (x - d * s * 0.4, y - s * 0.12), (x - d * s * 0.4, y + s * 0.12),
                            (x - d * s * 0.05, y + s * 0.12), (x - d * s * 0.05, y + s * 0.32)]), fill=WHITE)


def icon_suit(suit):
    def draw(c, x, y, s):
        suits.draw(c, suit, x, y, s * 0.85, colour=(255, 255, 255, 255))
    return draw


def icon_mail(c, x, y, s):
    c.draw.rounded_rectangle(c.box(x - s * 0.42, y - s * 0.28, x + s * 0.42, y + s * 0.28), radius=c.p(1.2),
                             fill=WHITE)
    c.draw.line(_pts(c, [(x - s * 0.4, y - s * 0.24), (x, y + s * 0.06), (x + s * 0.4, y - s * 0.24)]),
                fill=(60, 80, 110, 255), width=c.p(max(1, s * 0.07)))


def icon_plus_person(c, x, y, s):
    icon_people(c, x - s * 0.08, y, s * 0.9)
    c.draw.rectangle(c.box(x + s * 0.3, y - s * 0.3, x + s * 0.38, y + s * 0.02), fill=(255, 230, 90, 255))
    c.draw.rectangle(c.box(x + s * 0.18, y - s * 0.18, x + s * 0.5, y - s * 0.1), fill=(255, 230, 90, 255))


def icon_key(c, x, y, s):
    c.draw.ellipse(c.box(x - s * 0.42, y - s * 0.18, x - s * 0.06, y + s * 0.18), outline=WHITE,
                   width=c.p(max(1.2, s * 0.1)))
    c.draw.line(_pts(c, [(x - s * 0.06, y), (x + s * 0.42, y)]), fill=WHITE, width=c.p(max(1.2, s * 0.1)))
    c.draw.line(_pts(c, [(x + s * 0.3, y), (x + s * 0.3, y + s * 0.16)]), fill=WHITE, width=c.p(max(1.2, s * 0.1)))


def with_mix(theme, t):
    top, bottom, edge = THEMES[theme]
    return mix(top, bottom, t)
