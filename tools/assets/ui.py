"""Every picture of the screens apart from the cards and the flags.

Sizes are in points and follow the screen layouts: the top bar holds the counters between
y 672 and 724, the bottom buttons stay under the Spider stock piles, popup buttons fit their
panels, and the result panels carry their captions where the result numbers land.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import cards
import suits
import widgets as W
from common import (LOSSY_QUALITY, Canvas, fill_mask, fit_size, mix, rounded_mask, save, seeded, shadow, star_points,
                    text)

WHITE = (255, 255, 255)
DARK_OUTLINE = (16, 36, 26)


# ---- table backgrounds ----

def felt(tint, name):
    w, h = 960, 1600
    rnd = seeded(name)
    small = Image.new("RGB", (48, 80))
    for y in range(80):
        for x in range(48):
            dx, dy = (x - 23.5) / 24, (y - 36) / 44
            d = min(1.0, math.sqrt(dx * dx + dy * dy))
            t = d ** 1.8
            small.putpixel((x, y), mix(mix(tint, WHITE, 0.10), mix(tint, (0, 0, 0), 0.42), t))
    base = small.resize((w, h), Image.BICUBIC)
    fine = Image.frombytes("L", (w, h), rnd.randbytes(w * h)).filter(ImageFilter.GaussianBlur(0.7))
    coarse = Image.frombytes("L", (w // 8, h // 8), rnd.randbytes((w // 8) * (h // 8))).resize((w, h), Image.BICUBIC)
    fine = fine.point(lambda v: max(0, min(255, 128 + (v - 128) * 5)))
    noise = Image.blend(fine, coarse, 0.35).point(lambda v: round(232 + v * 23 / 255))
    lit = ImageChops.multiply(base, Image.merge("RGB", [noise] * 3))
    lit = ImageChops.add(lit, Image.new("RGB", (w, h), (8, 8, 8)))
    return lit.convert("RGBA")


def top_bar():
    c = Canvas(480, 52)
    fill_mask(c, rounded_mask(c, -10, 0, 490, 52, 0), (14, 40, 30, 225), (8, 26, 20, 235))
    c.draw.line([(0, c.p(1)), (c.p(480), c.p(1))], fill=(255, 255, 255, 40), width=c.p(1))
    c.draw.line([(0, c.p(50.6)), (c.p(480), c.p(50.6))], fill=W.GOLD + (220,), width=c.p(1.4))
    return c.result()


# ---- numbers ----

def digit_strip():
    c = Canvas(240, 28)
    for i in range(10):
        text(c, 12 + 24 * i, 14.5, str(i), 30, WHITE, kind="bold", stroke=1.6, stroke_colour=DARK_OUTLINE)
    return c.result()


def colon():
    c = Canvas(12, 28)
    for y in (9.5, 19.5):
        c.draw.ellipse(c.box(6 - 4.0, y - 4.0, 6 + 4.0, y + 4.0), fill=DARK_OUTLINE + (255,))
        c.draw.ellipse(c.box(6 - 2.6, y - 2.6, 6 + 2.6, y + 2.6), fill=(255, 255, 255, 255))
    return c.result()


def comma():
    c = Canvas(10, 28)
    pts = [(3.4, 20.0), (7.6, 20.0), (6.8, 25.8), (2.4, 27.2), (4.0, 24.2)]
    c.draw.polygon([(c.p(x), c.p(y)) for x, y in pts], fill=(255, 255, 255, 255), outline=DARK_OUTLINE + (255,),
                   width=c.p(1.1))
    return c.result()


def slash():
    c = Canvas(12, 28)
    c.draw.line([(c.p(9.2), c.p(3.5)), (c.p(2.8), c.p(24.5))], fill=DARK_OUTLINE + (255,), width=c.p(5.2))
    c.draw.line([(c.p(9.2), c.p(3.5)), (c.p(2.8), c.p(24.5))], fill=(255, 255, 255, 255), width=c.p(2.8))
    return c.result()


# ---- gauges, stars, markers ----

def gauge(w, h, top, bottom):
    c = Canvas(w, h)
    mask = rounded_mask(c, 0, 0, w, h, h / 2)
    fill_mask(c, mask, top, bottom)
    fill_mask(c, rounded_mask(c, 1.5, 0.8, w - 1.5, h * 0.45, h / 4), (255, 255, 255, 80), (255, 255, 255, 20))
    return c.result()


def gauge_bg(w, h):
    c = Canvas(w, h)
    mask = rounded_mask(c, 0, 0, w, h, h / 2)
    fill_mask(c, mask, (6, 16, 12, 230), (20, 34, 28, 230))
    c.draw.rounded_rectangle(c.box(0.3, 0.3, w - 0.3, h - 0.3), radius=c.p(h / 2), outline=W.GOLD + (200,),
                             width=c.p(1))
    return c.result()


def star(size, lit=True):
    c = Canvas(size, size)
    r = size * 0.48
    pts = star_points(size / 2, size / 2 + size * 0.03, r, r * 0.46)
    if lit:
        mask = Image.new("L", c.img.size, 0)
        ImageDraw.Draw(mask).polygon([(c.p(x), c.p(y)) for x, y in pts], fill=255)
        fill_mask(c, mask, (255, 240, 140), (236, 150, 20))
        c.draw.polygon([(c.p(x), c.p(y)) for x, y in pts], outline=(140, 80, 8, 255), width=c.p(max(0.8, size * 0.035)))
        inner = star_points(size / 2, size / 2 + size * 0.03, r * 0.5, r * 0.23)
        c.draw.polygon([(c.p(x), c.p(y)) for x, y in inner], fill=(255, 250, 210, 150))
    else:
        c.draw.polygon([(c.p(x), c.p(y)) for x, y in pts], fill=(40, 50, 46, 200), outline=(150, 160, 150, 220),
                       width=c.p(max(0.8, size * 0.04)))
    return c.result()


def hint_glow():
    c = Canvas(76, 102)
    ring = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(ring).rounded_rectangle(c.box(5, 5, 71, 97), radius=c.p(6), outline=255, width=c.p(3.2))
    ring = ring.filter(ImageFilter.GaussianBlur(c.p(1.8)))
    layer = c.layer()
    layer.paste(Image.new("RGBA", c.img.size, (255, 230, 60, 255)), (0, 0), ring)
    c.over(layer)
    c.draw.rounded_rectangle(c.box(6, 6, 70, 96), radius=c.p(5), outline=(255, 244, 150, 255), width=c.p(1.4))
    return c.result()


def lineup_marker():
    c = Canvas(64, 90)
    c.draw.rounded_rectangle(c.box(1, 1, 63, 89), radius=c.p(5), fill=(255, 214, 60, 70),
                             outline=(255, 214, 60, 255), width=c.p(2.2))
    for y0, d in ((30, -1), (60, 1)):
        c.draw.polygon([(c.p(x), c.p(y)) for x, y in [(32, y0 + d * 14), (22, y0 + d * 3), (42, y0 + d * 3)]],
                       fill=(255, 240, 150, 240), outline=(130, 80, 0, 255), width=c.p(0.8))
    c.draw.rounded_rectangle(c.box(29, 34, 35, 56), radius=c.p(1), fill=(255, 240, 150, 240))
    return c.result()


def spinner():
    c = Canvas(32, 32)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        alpha = 40 + i * 18
        x0, y0 = 16 + 7 * math.cos(a), 16 + 7 * math.sin(a)
        x1, y1 = 16 + 13.5 * math.cos(a), 16 + 13.5 * math.sin(a)
        c.draw.line([(c.p(x0), c.p(y0)), (c.p(x1), c.p(y1))], fill=(255, 255, 255, min(255, alpha)), width=c.p(3))
    return c.result()


def shine():
    c = Canvas(200, 200)
    layer = c.layer()
    d = ImageDraw.Draw(layer)
    for i in range(16):
        a0 = math.radians(i * 22.5 - 5)
        a1 = math.radians(i * 22.5 + 5)
        d.polygon([(c.p(100), c.p(100)), (c.p(100 + 100 * math.cos(a0)), c.p(100 + 100 * math.sin(a0))),
                   (c.p(100 + 100 * math.cos(a1)), c.p(100 + 100 * math.sin(a1)))], fill=(255, 240, 160, 255))
    fade = Image.new("L", c.img.size, 0)
    for r in range(100, 0, -2):
        v = round(235 * (1 - (r / 100) ** 3))
        ImageDraw.Draw(fade).ellipse(c.box(100 - r, 100 - r, 100 + r, 100 + r), fill=v)
    out = c.layer()
    out.paste(layer, (0, 0), Image.composite(layer.getchannel("A"), Image.new("L", c.img.size, 0), fade))
    c.over(out.filter(ImageFilter.GaussianBlur(c.p(0.8))))
    return c.result()


# ---- popups and panels ----

def popup_frame():
    """48 x 48 points, stretched around its flat 12 x 12 centre at (18, 18)."""
    c = Canvas(48, 48)
    # The drawing's right and bottom edges are its last pixels inside, one drawing pixel past the
    # point: taken back here, so the border is as wide on the right as on the left and a stretched
    # panel shows no extra line along its right edge.
    mask = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(c.inside(2, 2, 46, 46), radius=c.p(12), fill=255)
    shadow(c, mask, offset=(0, 1.2), blur=1.2, alpha=110)
    fill_mask(c, mask, W.CREAM)
    c.draw.rounded_rectangle(c.inside(2, 2, 46, 46), radius=c.p(12), outline=(150, 112, 52, 255), width=c.p(2.2))
    c.draw.rounded_rectangle(c.inside(6, 6, 42, 42), radius=c.p(8), outline=(214, 180, 110, 255), width=c.p(0.9))
    return c.result()


def item_popup(w, h, title, lines, ok_y, icon):
    """An item picture; the ok button of the popup sits `ok_y` points above the picture's bottom."""
    c = Canvas(w, h)
    W.panel(c, 4, 4, w - 4, h - 4, top=(44, 88, 70), bottom=(22, 50, 40))
    text(c, w / 2, 34, title, fit_size(c, title, "bold", 24, w - 40), W.GOLD, stroke=1.2, stroke_colour=(40, 24, 0),
         drop=1)
    icon(c, w / 2, 100)
    y = 160
    for line in lines:
        text(c, w / 2, y, line, fit_size(c, line, "bold", 18, w - 40), WHITE, stroke=0.7, stroke_colour=DARK_OUTLINE)
        y += 26
    return c.result()


def gift_icon(c, x, y, s=70):
    c.draw.rounded_rectangle(c.box(x - s / 2, y - s * 0.18, x + s / 2, y + s / 2), radius=c.p(4),
                             fill=(220, 60, 70, 255), outline=(120, 20, 30, 255), width=c.p(1.4))
    c.draw.rounded_rectangle(c.box(x - s * 0.56, y - s * 0.38, x + s * 0.56, y - s * 0.14), radius=c.p(4),
                             fill=(236, 80, 90, 255), outline=(120, 20, 30, 255), width=c.p(1.4))
    c.draw.rectangle(c.box(x - s * 0.09, y - s * 0.38, x + s * 0.09, y + s / 2), fill=(255, 214, 80, 255))
    for d in (-1, 1):
        c.draw.ellipse(c.box(x + d * s * 0.22 - s * 0.17, y - s * 0.62, x + d * s * 0.22 + s * 0.17, y - s * 0.36),
                       outline=(255, 214, 80, 255), width=c.p(4))


def clock_icon(c, x, y, s=64):
    r = s / 2
    c.draw.ellipse(c.box(x - r, y - r, x + r, y + r), fill=(250, 250, 246, 255), outline=(200, 150, 40, 255),
                   width=c.p(4))
    c.draw.line([(c.p(x), c.p(y)), (c.p(x), c.p(y - r * 0.65))], fill=(40, 40, 50, 255), width=c.p(3))
    c.draw.line([(c.p(x), c.p(y)), (c.p(x + r * 0.45), c.p(y + r * 0.2))], fill=(40, 40, 50, 255), width=c.p(3))


def paste_over(c, img, x, y):
    layer = c.layer()
    layer.paste(img, (x, y))
    c.over(layer)


def star_icon(c, x, y, s=70):
    img = star(s)
    paste_over(c, img.resize((c.p(s), c.p(s)), Image.LANCZOS), c.p(x - s / 2), c.p(y - s / 2))


def result_header(c, w, y0, y1):
    c.draw.rounded_rectangle(c.box(30, y0, w - 30, y1), radius=c.p(10), fill=(8, 22, 18, 150))
    for x in (58, w - 58):
        suits.draw(c, 0 if x < w / 2 else 1, x, (y0 + y1) / 2, 16, colour=W.GOLD + (200,))


def classic_result_bg():
    """Three rows across the panel: time, moves, undos, each with its label on the left, room for
    the new-record badge (x 216 to 280) and the two numbers on the right. The time displays are
    screen-sized layers scaled about the screen centre, so their digits land at x 330, y 154 and
    184 of this picture; the move and undo numbers end near x 369."""
    # local frame: panel centre at screen (240, 416); x = X - 20, y = 676 - Y
    w, h = 440, 520
    c = Canvas(w, h)
    W.panel(c, 2, 2, w - 2, h - 2)
    result_header(c, w, 38, 90)
    gold, pale = W.GOLD, (200, 220, 210)
    W.box(c, 24, 132, 428, 202)
    text(c, 40, 167, "TIME", 17, gold, stroke=0.7, stroke_colour=(30, 20, 0), anchor="lm")
    clock_icon(c, 142, 167, 40)
    text(c, 405, 154, "NOW", 9.5, pale)
    text(c, 405, 184, "BEST", 9.5, pale)
    # the badge of each row stands level with its first number: y 258 for moves, 362 for undos
    W.box(c, 24, 216, 428, 312)
    text(c, 40, 264, "MOVES", 17, gold, stroke=0.7, stroke_colour=(30, 20, 0), anchor="lm")
    W.box(c, 24, 326, 428, 420)
    text(c, 40, 373, "UNDO", 17, gold, stroke=0.7, stroke_colour=(30, 20, 0), anchor="lm")
    for y, word in ((266.4, "NOW"), (296, "BEST"), (372, "NOW"), (404, "BEST")):
        text(c, 405, y, word, 9.5, pale)
    return c.result()


def stage_result_bg():
    # local frame: panel centre at screen (240, 416); x = X - 20, y = 666 - Y
    w, h = 440, 500
    c = Canvas(w, h)
    W.panel(c, 2, 2, w - 2, h - 2)
    result_header(c, w, 80, 128)
    W.box(c, 140, 150, 330, 188)
    text(c, 238, 169, "STAGE", 17, W.GOLD, stroke=0.6, stroke_colour=(30, 20, 0), anchor="rm")
    for x in (140, 220, 300):
        slot = star(60, lit=False)
        paste_over(c, slot.resize((c.p(60), c.p(60)), Image.LANCZOS), c.p(x - 30), c.p(226.8 - 30))
    # The time displays scale about the screen centre: this game's time lands at y 298, the best
    # at y 330, both ending at x 364; the new-record badge takes x 206 to 270 of the time row.
    W.box(c, 140, 282, 380, 314)
    text(c, 176, 298, "TIME", 13, W.GOLD, stroke=0.6, stroke_colour=(30, 20, 0))
    W.box(c, 140, 318, 380, 342)
    text(c, 176, 330, "BEST", 11, (200, 220, 210))
    return c.result()


def multi_result_bg():
    # local frame: panel centre at screen (240, 384); x = X - 20, y = 604 - Y
    w, h = 440, 440
    c = Canvas(w, h)
    W.panel(c, 2, 2, w - 2, h - 2)
    result_header(c, w, 14, 90)
    W.box(c, 24, 138, 416, 180)
    c.draw.line([(c.p(220), c.p(142)), (c.p(220), c.p(300))], fill=(255, 255, 255, 50), width=c.p(1))
    text(c, 220, 296, "CARDS LEFT", 11, (200, 220, 210))
    return c.result()


def new_badge():
    c = Canvas(64, 26)
    mask = rounded_mask(c, 1, 1, 63, 24, 8)
    shadow(c, mask, offset=(0, 1), blur=0.8, alpha=110)
    fill_mask(c, mask, (255, 90, 80), (200, 30, 40))
    c.draw.rounded_rectangle(c.box(1, 1, 63, 24), radius=c.p(8), outline=(255, 230, 140, 255), width=c.p(1.2))
    text(c, 32, 12.6, "NEW!", 14, WHITE, stroke=0.8, stroke_colour=(110, 10, 16))
    return c.result()


# ---- stage select ----

def stage_card(kind):
    c = Canvas(96, 104)
    theme = {"lock": ((110, 116, 120), (62, 66, 72)), "next": ((255, 196, 80), (226, 120, 20)),
             "clear": ((96, 196, 110), (36, 128, 62))}[kind]
    mask = rounded_mask(c, 3, 3, 93, 99, 14)
    shadow(c, mask, offset=(0, 2), blur=1.6, alpha=130)
    fill_mask(c, mask, theme[0], theme[1])
    fill_mask(c, rounded_mask(c, 6, 5, 90, 44, 11), (255, 255, 255, 70), (255, 255, 255, 10))
    c.draw.rounded_rectangle(c.box(3, 3, 93, 99), radius=c.p(14), outline=(255, 255, 255, 200), width=c.p(2))
    if kind == "lock":
        d = c.draw
        d.arc(c.box(37, 26, 59, 52), 180, 360, fill=(230, 232, 236, 255), width=c.p(4))
        d.rectangle(c.box(35, 38, 37, 40), fill=(230, 232, 236, 255))
        d.rounded_rectangle(c.box(32, 40, 64, 66), radius=c.p(4), fill=(236, 238, 242, 255),
                            outline=(80, 84, 90, 255), width=c.p(1))
        d.ellipse(c.box(45, 47, 51, 53), fill=(80, 84, 90, 255))
        d.rectangle(c.box(47, 51, 49, 60), fill=(80, 84, 90, 255))
    elif kind == "clear":
        # a darker bed under the stars of a cleared stage
        c.draw.rounded_rectangle(c.box(16, 70, 80, 90), radius=c.p(8), fill=(0, 0, 0, 60))
    return c.result()


def path_line(w, h):
    c = Canvas(w, h)
    horizontal = w > h
    n = 3 if horizontal else 4
    for i in range(n):
        if horizontal:
            x = w * (i + 0.5) / n
            c.draw.ellipse(c.box(x - 3.6, h / 2 - 3.6, x + 3.6, h / 2 + 3.6), fill=(255, 240, 190, 230),
                           outline=(90, 60, 10, 200), width=c.p(0.8))
        else:
            y = h * (i + 0.5) / n
            c.draw.ellipse(c.box(w / 2 - 3.6, y - 3.6, w / 2 + 3.6, y + 3.6), fill=(255, 240, 190, 230),
                           outline=(90, 60, 10, 200), width=c.p(0.8))
    return c.result()


def item_plus():
    c = Canvas(32, 32)
    gift_icon(c, 15, 17, 22)
    c.draw.ellipse(c.box(19, 1, 31, 13), fill=(40, 160, 60, 255), outline=(255, 255, 255, 255), width=c.p(1))
    c.draw.rectangle(c.box(24.2, 3.5, 25.8, 10.5), fill=(255, 255, 255, 255))
    c.draw.rectangle(c.box(21.5, 6.2, 28.5, 7.8), fill=(255, 255, 255, 255))
    return c.result()


def small_panel(w, h):
    c = Canvas(w, h)
    mask = rounded_mask(c, 1, 1, w - 1, h - 1, h / 2 - 1)
    fill_mask(c, mask, (6, 20, 14, 210), (16, 36, 28, 220))
    c.draw.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=c.p(h / 2 - 1), outline=W.GOLD + (200,),
                             width=c.p(1.2))
    return c.result()


# ---- main menu ----

def card_fan(c, cx, cy, faces, spread, scale):
    for i, img in enumerate(faces):
        a = (i - (len(faces) - 1) / 2) * spread
        sz = (c.p(64 * scale), c.p(90 * scale))
        im = img.resize(sz, Image.LANCZOS).rotate(-a, expand=True, resample=Image.BICUBIC)
        ox = (i - (len(faces) - 1) / 2) * 13 * scale * 2
        x = c.p(cx + ox / 2) - im.width // 2
        y = c.p(cy + abs(i - (len(faces) - 1) / 2) * 3) - im.height // 2
        paste_over(c, im, x, y)


def game_button(label, faces, theme):
    c = Canvas(140, 160)
    W.body(c, 2, 2, 138, 157, theme, radius=16)
    card_fan(c, 70, 66, faces, 12, 0.82)
    edge = W.THEMES[theme][2]
    c.draw.rounded_rectangle(c.box(10, 118, 130, 148), radius=c.p(10), fill=edge + (150,))
    s = fit_size(c, label, "bold", 18, 112)
    text(c, 70, 133, label, s, WHITE, stroke=1, stroke_colour=edge, drop=0.8)
    return c.result()


def menu_row_button(label, icon, theme):
    c = Canvas(140, 90)
    W.body(c, 2, 2, 138, 87, theme, radius=14)
    icon(c, 70, 33, 34)
    edge = W.THEMES[theme][2]
    s = fit_size(c, label, "bold", 14, 124)
    text(c, 70, 68, label, s, WHITE, stroke=0.9, stroke_colour=edge, drop=0.7)
    return c.result()


def small_icon_button(label, icon, theme="dark"):
    c = Canvas(72, 44)
    W.body(c, 1, 1, 71, 41, theme, radius=10)
    icon(c, 36, 15.5, 18)
    edge = W.THEMES[theme][2]
    s = fit_size(c, label, "bold", 9.5, 64)
    text(c, 36, 32.5, label, s, WHITE, stroke=0.6, stroke_colour=edge)
    return c.result()


def bottom_bar():
    c = Canvas(480, 70)
    fill_mask(c, rounded_mask(c, -10, 4, 490, 80, 0), (12, 34, 26, 230), (4, 14, 10, 245))
    c.draw.line([(0, c.p(4.6)), (c.p(480), c.p(4.6))], fill=W.GOLD + (220,), width=c.p(1.4))
    return c.result()


def sidebar_bg():
    c = Canvas(336, 620)
    mask = rounded_mask(c, 4, 2, 360, 618, 18)
    shadow(c, mask, offset=(-2, 0), blur=3, alpha=140)
    fill_mask(c, mask, (30, 52, 70, 245), (14, 26, 38, 250))
    c.draw.rounded_rectangle(c.box(4, 2, 360, 618), radius=c.p(18), outline=W.GOLD + (230,), width=c.p(2))
    text(c, 176, 30, "ONLINE", 20, W.GOLD, stroke=1, stroke_colour=(30, 20, 0), drop=1)
    c.draw.line([(c.p(40), c.p(50)), (c.p(312), c.p(50))], fill=W.GOLD + (120,), width=c.p(1))
    return c.result()


def title_picture(main, sub, kind_main, kind_sub, main_size, sub_size):
    c = Canvas(360, 120)
    glow = c.layer()
    ImageDraw.Draw(glow).text((c.p(180), c.p(50)), main, font=__import__("common").font(kind_main, main_size, c),
                              anchor="mm", fill=(0, 0, 0, 170), stroke_width=c.p(4), stroke_fill=(0, 0, 0, 170))
    c.over(glow.filter(ImageFilter.GaussianBlur(c.p(3))))
    # gold lettering: a gradient poured through the text's shape
    mask = Image.new("L", c.img.size, 0)
    f = __import__("common").font(kind_main, main_size, c)
    ImageDraw.Draw(mask).text((c.p(180), c.p(50)), main, font=f, anchor="mm", fill=255)
    outline = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(outline).text((c.p(180), c.p(50)), main, font=f, anchor="mm", fill=255, stroke_width=c.p(2.4),
                                 stroke_fill=255)
    layer = c.layer()
    layer.paste(Image.new("RGBA", c.img.size, (70, 36, 0, 255)), (0, 0), outline)
    c.over(layer)
    fill_mask(c, mask, (255, 244, 170), (214, 140, 24))
    # sub title on a ribbon
    c.draw.rounded_rectangle(c.box(70, 92, 290, 116), radius=c.p(12), fill=(120, 22, 30, 235),
                             outline=(255, 214, 110, 255), width=c.p(1.2))
    s = fit_size(c, sub, kind_sub, sub_size, 200)
    text(c, 180, 103.5, sub, s, WHITE, kind=kind_sub)
    for x, suit in ((40, 0), (320, 1)):
        suits.draw(c, suit, x, 52, 24, colour=(255, 255, 255, 230))
    return c.result()


def intro_logo():
    c = Canvas(300, 160, background=(255, 255, 255, 255))
    for i, (suit, col) in enumerate(((0, (30, 30, 40)), (1, (200, 30, 40)), (2, (200, 30, 40)), (3, (30, 30, 40)))):
        suits.draw(c, suit, 96 + i * 36, 52, 34, colour=col + (255,))
    text(c, 150, 106, "ORVANTA", 30, (30, 40, 56), kind="serif")
    text(c, 150, 136, "G A M E S", 13, (120, 126, 136), kind="bold")
    return c.result()


def check_button():
    c = Canvas(300, 56)
    W.body(c, 2, 2, 298, 53, "dark", radius=14)
    c.draw.rounded_rectangle(c.box(14, 11, 46, 43), radius=c.p(5), fill=(250, 250, 250, 255),
                             outline=(40, 40, 40, 255), width=c.p(1.4))
    text(c, 170, 27, "동의합니다  ·  I AGREE", 19, WHITE, kind="kr")
    return c.result()


def check_mark():
    c = Canvas(36, 36)
    pts = [(6, 18), (14, 27), (31, 6)]
    c.draw.line([(c.p(x), c.p(y)) for x, y in pts], fill=(30, 150, 60, 255), width=c.p(5.5), joint="curve")
    return c.result()


# ---- the whole list ----

def build():
    games = {"solitaire": (31, 112, 60), "freecell": (22, 104, 92), "spider": (40, 96, 58)}
    for name, tint in games.items():
        save(felt(tint, name), "global/global_bg_%s.webp" % name, lossless=False, quality=LOSSY_QUALITY)

    save(top_bar(), "game/game_img_topbarbg.webp")
    save(digit_strip(), "global/global_text_whitenum.webp")
    save(colon(), "game/game_img_colon.webp")
    save(comma(), "game/game_img_comma.webp")
    save(slash(), "stageselect/stageselect_img_numslash.webp")

    words = {"game/game_text_time.webp": (44, 18, "TIME"), "game/game_text_move.webp": (64, 18, "MOVES"),
             "game/game_text_back.webp": (52, 18, "UNDO"), "game/game_text_stage.webp": (56, 18, "STAGE"),
             "game/game_text_free.webp": (44, 14, "FREE"),
             "game/game_text_lv0.webp": (220, 40, "1 SUIT"), "game/game_text_lv1.webp": (220, 40, "2 SUITS"),
             "game/game_text_lv2.webp": (220, 40, "4 SUITS"),
             "stageselect/stageselect_text_solitaire.webp": (180, 36, "KLONDIKE"),
             "stageselect/stageselect_text_freecell.webp": (180, 36, "FREECELL"),
             "stageselect/stageselect_text_spider.webp": (180, 36, "SPIDER"),
             "result/result_text_result.webp": (180, 44, "RESULT")}
    for path, (w, h, word) in words.items():
        save(W.word_picture(w, h, word), path)
    for path, word, top, edge in (("result/result_text_win.webp", "WIN!", (255, 232, 120), (110, 60, 0)),
                                  ("result/result_text_lose.webp", "LOSE", (190, 210, 240), (30, 40, 80)),
                                  ("result/result_text_draw.webp", "DRAW", (235, 235, 235), (60, 60, 60))):
        save(W.word_picture(240, 80, word, size=58, colour=top, outline=edge), path)

    # game HUD
    save(W.button(88, 50, "HINT", "teal", W.icon_bulb, icon_size=22), "game/game_btn_hint.webp")
    save(W.button(88, 50, "UNDO", "blue", W.icon_undo, icon_size=22), "game/game_btn_undo.webp")
    save(item_button(), "game/game_btn_item.webp")
    save(W.round_button(40, "dark", W.icon_pause), "game/game_btn_pause.webp")
    save(W.button(200, 56, "AUTO COMPLETE", "orange"), "game/game_btn_autocomplete.webp")
    save(W.button(300, 90, "", "green"), "game/game_bg_lvset.webp")
    save(gauge(266, 10, (140, 230, 90), (40, 160, 60)), "game/game_img_gauge.webp")
    save(gauge_bg(272, 16), "game/game_img_gaugebg.webp")
    save(gauge(100, 14, (120, 200, 255), (30, 110, 210)), "game/game_img_multigauge.webp")
    save(gauge_bg(104, 18), "game/game_img_multigaugebg.webp")
    save(star(60), "game/game_img_star.webp")
    for i, size in enumerate((20, 22, 24), start=1):
        save(star(size), "game/game_img_enstar%d.webp" % i)
        save(star(size, lit=False), "game/game_img_disstar%d.webp" % i)
    save(hint_glow(), "game/game_img_hintbg.webp")
    save(lineup_marker(), "game/game_img_lineup.webp")
    save(spinner(), "game/game_img_loading.webp")
    save(shine(), "game/game_img_shineeffect.webp")
    save(item_popup(360, 300, "YOU GOT AN ITEM!", ["Use it in a game to sort", "a column or line up cards."],
                    0, lambda c, x, y: gift_icon(c, x, y + 10, 72)), "game/game_img_itemget.webp")
    save(item_popup(380, 360, "HOW TO GET ITEMS", ["+1 item every day you play", "+1 item every 10th stage cleared",
                                                   "+1 item 5 minutes after", "your last one is used"],
                    0, lambda c, x, y: star_icon(c, x, y, 92)), "game/game_img_getcondition.webp")
    save(item_popup(360, 260, "ITEM COOLING DOWN", ["A new item arrives soon."], 0,
                    lambda c, x, y: clock_icon(c, x, y, 84)), "game/game_img_itemcooltime.webp")
    for name, word, theme in (("menu", "MENU", "blue"), ("newgame", "NEW GAME", "green"), ("retry", "RETRY", "orange"),
                              ("stageselect", "STAGE SELECT", "purple")):
        save(W.button(220, 56, word, theme), "game/gamepause_btn_%s.webp" % name)

    # shared buttons and popup frame
    save(W.round_button(48, "dark", W.icon_back), "global/global_btn_back.webp")
    save(W.round_button(44, "red", W.icon_close), "global/global_btn_close.webp")
    save(W.round_button(44, "dark", W.icon_close), "global/cross_close.webp")
    save(W.button(130, 56, "OK", "green"), "global/global_btn_smallok.webp")
    save(W.button(130, 56, "YES", "green"), "global/global_btn_smallyes.webp")
    save(W.button(130, 56, "NO", "red"), "global/global_btn_smallno.webp")
    save(popup_frame(), "global/global_popup_bg.webp")

    # intro and consent
    save(intro_logo(), "intro/intro_img_ci.png")
    save(check_button(), "intro/notice_check_00.webp")
    save(check_mark(), "intro/notice_check_01.webp")

    # main menu
    faces = {s: {n: cards.card_face(s, n) for n in range(13)} for s in range(4)}
    save(game_button("KLONDIKE", [faces[0][12], faces[1][11], faces[3][10]], "green"),
         "menu/mainmenu_btn_solitaire.webp")
    save(game_button("FREECELL", [faces[0][0], faces[1][0], faces[2][0], faces[3][0]], "teal"),
         "menu/mainmenu_btn_freecell.webp")
    save(game_button("SPIDER", [faces[0][12], faces[0][11], faces[0][10], faces[0][9]], "purple"),
         "menu/mainmenu_btn_spider.webp")
    save(menu_row_button("ACHIEVEMENTS", W.icon_trophy, "blue"), "menu/mainmenu_btn_achieve.webp")
    save(menu_row_button("LEADERBOARD", W.icon_bars, "blue"), "menu/mainmenu_btn_leader.webp")
    save(menu_row_button("2 PLAYERS", W.icon_people, "orange"), "menu/mainmenu_btn_multi.webp")
    save(W.round_button(48, "dark", W.icon_gear), "menu/mainmenu_btn_option.webp")
    save(small_icon_button("MORE", W.icon_grid), "more/more_480x800.webp")
    save(small_icon_button("SHARE", W.icon_share), "menu/mainmenu_sidebar_share.webp")
    save(small_icon_button("VIDEOS", W.icon_play), "menu/mainmeu_btn_youtube_480x800.webp")
    save(small_icon_button("NEWS", W.icon_bubble), "menu/mainmenu_btn_facebook.webp")
    save(small_icon_button("RATE", W.icon_star), "menu/mainmenu_btn_review.webp")
    save(small_icon_button("ONLINE", W.icon_pad), "menu/mainmenu_sidebar_control.webp")
    save(W.button(160, 44, "MORE GAMES", "purple", W.icon_grid), "menu/mainmenu_btn_moregame.png")
    save(W.button(130, 56, "MORE GAMES", "purple"), "more/ani/moregame.png")
    save(bottom_bar(), "menu/mainmenu_img_bottom.webp")
    save(sidebar_bg(), "menu/mainmenu_img_sidebarbg.webp")
    save(W.button(220, 50, "SIGN IN", "green", W.icon_key), "menu/mainmenu_sidebar_signin.png")
    save(W.button(220, 50, "SIGN OUT", "dark", W.icon_key), "menu/mainmenu_sidebar_signout.png")
    for name, word, icon in (("multi", "2 PLAYERS", W.icon_people), ("achieve", "ACHIEVEMENTS", W.icon_trophy),
                             ("leader", "LEADERBOARDS", W.icon_bars), ("friends", "INVITE FRIENDS", W.icon_plus_person),
                             ("invite", "INVITATIONS", W.icon_mail)):
        save(W.button(240, 52, word, "blue", icon), "menu/mainmenu_slidebar_%s_0.webp" % name)
    save(title_picture("Orvanta", "CARD GAMES", "serif", "bold", 54, 14), "menu/mainmenu_img_title.webp")
    save(title_picture("오반타", "카드 게임 모음", "kr", "kr", 56, 15), "menu/mainmenu_img_titlekr.webp")

    # options
    save(W.button(220, 56, "SOUND ON", "green", lambda c, x, y, s: W.icon_sound(c, x, y, s, True)),
         "menu/option_btn_soundon.webp")
    save(W.button(220, 56, "SOUND OFF", "dark", lambda c, x, y, s: W.icon_sound(c, x, y, s, False)),
         "menu/option_btn_soundoff.webp")
    save(W.button(150, 56, "HOME LEFT", "teal", lambda c, x, y, s: W.icon_arrow_lr(c, x, y, s, True)),
         "menu/option_btn_homeleft.webp")
    save(W.button(150, 56, "HOME RIGHT", "teal", lambda c, x, y, s: W.icon_arrow_lr(c, x, y, s, False)),
         "menu/option_btn_homeright.webp")
    save(W.button(220, 56, "RATE THIS GAME", "orange", W.icon_star), "menu/option_btn_review.webp")
    save(W.button(220, 56, "INFORMATION", "blue", W.icon_info), "menu/option_btn_info.webp")
    save(W.button(220, 56, "PUSH ON", "green", lambda c, x, y, s: W.icon_bell(c, x, y, s, True)),
         "menu/option_btn_pushon.png")
    save(W.button(220, 56, "PUSH OFF", "dark", lambda c, x, y, s: W.icon_bell(c, x, y, s, False)),
         "menu/option_btn_pushoff.png")
    save(W.button(260, 80, "CLASSIC", "green", W.icon_suit(0), size=26, icon_size=42), "menu/submenu_btn_classic.webp")
    save(W.button(260, 80, "STAGE", "orange", W.icon_item, size=26, icon_size=42), "menu/submenu_btn_stage.webp")

    # results
    save(W.button(120, 52, "MENU", "blue"), "result/result_btn_menu.webp")
    save(W.button(120, 52, "NEW GAME", "green"), "result/result_btn_newgame.webp")
    save(W.button(120, 52, "RETRY", "orange"), "result/result_btn_retry.webp")
    save(W.button(120, 52, "NEXT", "green"), "result/result_btn_next.webp")
    save(W.round_button(52, "purple", W.icon_share), "result/result_btn_share.png")
    save(classic_result_bg(), "result/result_img_classicbg.webp")
    save(stage_result_bg(), "result/result_img_stagebg.webp")
    save(multi_result_bg(), "result/result_img_multibg.webp")
    save(new_badge(), "result/result_img_new.webp")

    # stage select
    save(stage_card("clear"), "stageselect/stageselect_img_clearlevel.webp")
    save(stage_card("next"), "stageselect/stageselect_img_nextlevel.webp")
    save(stage_card("lock"), "stageselect/stageselect_img_lock.webp")
    save(path_line(30, 12), "stageselect/stageselect_img_horizontalline.webp")
    save(path_line(12, 50), "stageselect/stageselect_img_verticalityline.webp")
    save(item_plus(), "stageselect/stageselect_img_itemplus.webp")
    save(small_panel(124, 36), "stageselect/stageselect_img_panel.webp")


def item_button():
    """The game draws the item count with its lower-left corner 6 points right of and 8 points
    below the centre, so the badge sits right of centre and the icon and word keep to the left."""
    c = Canvas(88, 50)
    W.body(c, 1, 1, 87, 47, "gold")
    edge = W.THEMES["gold"][2]
    W.icon_item(c, 12, 8, 16)
    text(c, 24, 36, "ITEM", 12, WHITE, stroke=1, stroke_colour=edge, drop=0.6)
    c.draw.rounded_rectangle(c.box(46, 11, 70, 38), radius=c.p(8), fill=(60, 34, 0, 170))
    return c.result()
