"""Country flags for the two-player panel, simplified to read at 40 x 26 points."""
import math

from PIL import Image, ImageDraw

from common import Canvas, save, star_points, text

FW, FH = 40, 26
CODES = ["kr", "us", "gb", "jp", "cn", "tw", "es", "mx", "ru", "pt", "br", "de", "fr", "it", "th", "id", "vn",
         "in", "tr"]

RED = (206, 17, 38)
WHITE = (255, 255, 255)
BLUE = (0, 56, 147)
GREEN = (0, 122, 61)
YELLOW = (255, 206, 0)


def rect(c, x0, y0, x1, y1, col):
    c.draw.rectangle(c.box(x0, y0, x1, y1), fill=col + (255,))


def hbands(c, cols, weights=None):
    weights = weights or [1] * len(cols)
    total, y = sum(weights), 0.0
    for col, wgt in zip(cols, weights):
        h = FH * wgt / total
        rect(c, 0, y, FW, y + h + 0.05, col)
        y += h


def vbands(c, cols, weights=None):
    weights = weights or [1] * len(cols)
    total, x = sum(weights), 0.0
    for col, wgt in zip(cols, weights):
        w = FW * wgt / total
        rect(c, x, 0, x + w + 0.05, FH, col)
        x += w


def star(c, x, y, r, col, rot=-90):
    c.draw.polygon([(c.p(a), c.p(b)) for a, b in star_points(x, y, r, r * 0.38, rot=rot)], fill=col + (255,))


def disc(c, x, y, r, col):
    c.draw.ellipse(c.box(x - r, y - r, x + r, y + r), fill=col + (255,))


def thick_line(c, p0, p1, w, col):
    c.draw.line([(c.p(p0[0]), c.p(p0[1])), (c.p(p1[0]), c.p(p1[1]))], fill=col + (255,), width=c.p(w))


def draw_flag(c, code):
    if code == "kr":
        rect(c, 0, 0, FW, FH, WHITE)
        cx, cy, r = 20, 13, 6.2
        c.draw.pieslice(c.box(cx - r, cy - r, cx + r, cy + r), 180 + 34, 360 + 34, fill=RED + (255,))
        c.draw.pieslice(c.box(cx - r, cy - r, cx + r, cy + r), 34, 180 + 34, fill=(0, 71, 160, 255))
        a = math.radians(34)
        for k, col in ((1, RED), (-1, (0, 71, 160))):
            disc(c, cx + k * r / 2 * math.cos(a), cy + k * r / 2 * math.sin(a), r / 2, col)
        for ang in (34 + 180 + 180, 146, 214 + 180, 326 - 180):
            t = math.radians(ang)
            bx, by = cx + 11 * math.cos(t), cy + 8.3 * math.sin(t)
            for j in (-1.2, 0, 1.2):
                ox, oy = -math.sin(t) * 0, 0
                thick_line(c, (bx + math.cos(t) * j - math.sin(t) * 2.4, by + math.sin(t) * j + math.cos(t) * 2.4),
                           (bx + math.cos(t) * j + math.sin(t) * 2.4, by + math.sin(t) * j - math.cos(t) * 2.4),
                           0.7, (0, 0, 0))
    elif code == "us":
        for i in range(13):
            rect(c, 0, i * FH / 13, FW, (i + 1) * FH / 13 + 0.05, RED if i % 2 == 0 else WHITE)
        rect(c, 0, 0, 17, FH * 7 / 13, (10, 49, 97))
        for row in range(5):
            for col in range(6 if row % 2 == 0 else 5):
                x = 1.6 + col * 2.8 + (1.4 if row % 2 else 0)
                disc(c, x, 1.5 + row * 2.6, 0.55, WHITE)
    elif code == "gb":
        rect(c, 0, 0, FW, FH, (1, 33, 105))
        for a, b in (((0, 0), (FW, FH)), ((0, FH), (FW, 0))):
            thick_line(c, a, b, 5.2, WHITE)
            thick_line(c, a, b, 1.8, (200, 16, 46))
        rect(c, 0, 9.2, FW, 16.8, WHITE)
        rect(c, 16.2, 0, 23.8, FH, WHITE)
        rect(c, 0, 10.7, FW, 15.3, (200, 16, 46))
        rect(c, 17.7, 0, 22.3, FH, (200, 16, 46))
    elif code == "jp":
        rect(c, 0, 0, FW, FH, WHITE)
        disc(c, 20, 13, 7.6, (188, 0, 45))
    elif code == "cn":
        rect(c, 0, 0, FW, FH, (222, 41, 16))
        star(c, 7, 7, 4.2, YELLOW)
        for x, y in ((13, 2.8), (15.2, 5.4), (15.2, 9), (13, 11.4)):
            star(c, x, y, 1.3, YELLOW, rot=-90 + 20)
    elif code == "tw":
        rect(c, 0, 0, FW, FH, (254, 0, 0))
        rect(c, 0, 0, 20, 13, (0, 0, 149))
        c.draw.polygon([(c.p(a), c.p(b)) for a, b in star_points(10, 6.5, 5.0, 2.6, n=12)], fill=WHITE + (255,))
        disc(c, 10, 6.5, 2.6, (0, 0, 149))
        disc(c, 10, 6.5, 2.0, WHITE)
    elif code == "es":
        hbands(c, [(170, 21, 27), (241, 191, 0), (170, 21, 27)], [1, 2, 1])
        c.draw.rounded_rectangle(c.box(9, 9.5, 14, 16.5), radius=c.p(1.2), fill=(170, 21, 27, 255))
    elif code == "mx":
        vbands(c, [(0, 104, 71), WHITE, (206, 17, 38)])
        c.draw.ellipse(c.box(17.2, 9.6, 22.8, 16.4), fill=(140, 90, 40, 255))
        c.draw.arc(c.box(16.4, 10.5, 23.6, 17.6), 20, 160, fill=(0, 104, 71, 255), width=c.p(0.9))
    elif code == "ru":
        hbands(c, [WHITE, (0, 57, 166), (213, 43, 30)])
    elif code == "pt":
        vbands(c, [(0, 102, 0), (255, 0, 0)], [2, 3])
        c.draw.ellipse(c.box(11.2, 8.2, 20.8, 17.8), outline=(255, 220, 0, 255), width=c.p(1.2))
        c.draw.rounded_rectangle(c.box(13.8, 10.2, 18.2, 15.6), radius=c.p(1.5), fill=WHITE + (255,),
                                 outline=(255, 0, 0, 255), width=c.p(0.6))
    elif code == "br":
        rect(c, 0, 0, FW, FH, (0, 156, 59))
        c.draw.polygon([(c.p(x), c.p(y)) for x, y in [(20, 2.6), (36.5, 13), (20, 23.4), (3.5, 13)]],
                       fill=(255, 223, 0, 255))
        disc(c, 20, 13, 5.8, (0, 39, 118))
        c.draw.arc(c.box(12, 9.2, 28, 25), 215, 325, fill=WHITE + (255,), width=c.p(1.0))
    elif code == "de":
        hbands(c, [(0, 0, 0), (221, 0, 0), (255, 206, 0)])
    elif code == "fr":
        vbands(c, [(0, 35, 149), WHITE, (237, 41, 57)])
    elif code == "it":
        vbands(c, [(0, 146, 70), WHITE, (206, 43, 55)])
    elif code == "th":
        hbands(c, [(165, 25, 49), WHITE, (45, 42, 74), WHITE, (165, 25, 49)], [1, 1, 2, 1, 1])
    elif code == "id":
        hbands(c, [(206, 17, 38), WHITE])
    elif code == "vn":
        rect(c, 0, 0, FW, FH, (218, 37, 29))
        star(c, 20, 13.6, 7.4, (255, 255, 0))
    elif code == "in":
        hbands(c, [(255, 153, 51), WHITE, (19, 136, 8)])
        c.draw.ellipse(c.box(17.2, 10.2, 22.8, 15.8), outline=(0, 0, 128, 255), width=c.p(0.8))
        for i in range(12):
            t = math.radians(i * 30)
            thick_line(c, (20, 13), (20 + 2.6 * math.cos(t), 13 + 2.6 * math.sin(t)), 0.3, (0, 0, 128))
    elif code == "tr":
        rect(c, 0, 0, FW, FH, (227, 10, 23))
        disc(c, 15, 13, 6.6, WHITE)
        disc(c, 16.7, 13, 5.3, (227, 10, 23))
        star(c, 24.3, 13, 2.6, WHITE, rot=180)
    else:
        rect(c, 0, 0, FW, FH, (120, 128, 136))
        text(c, 20, 13.4, "?", 17, WHITE)


def flag(code):
    c = Canvas(FW, FH)
    draw_flag(c, code)
    # round the corners, add a thin edge and a soft sheen
    mask = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(c.box(0, 0, FW, FH), radius=c.p(2.4), fill=255)
    out = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    out.paste(c.img, (0, 0), mask)
    c.img = out
    c.draw = ImageDraw.Draw(c.img)
    sheen = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    ImageDraw.Draw(sheen).rounded_rectangle(c.box(0.5, 0.5, FW - 0.5, FH * 0.45), radius=c.p(2), fill=(255, 255, 255, 34))
    c.over(sheen)
    c.draw.rounded_rectangle(c.box(0.2, 0.2, FW - 0.2, FH - 0.2), radius=c.p(2.4), outline=(0, 0, 0, 110),
                             width=c.p(0.6))
    return c.result()


def build():
    for code in CODES + ["none"]:
        save(flag(code), "flag/%s.webp" % code)
