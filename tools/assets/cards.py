"""Card faces, the card back and the empty-cell markers."""
import math

from PIL import Image, ImageDraw

import suits
from common import Canvas, fill_mask, rounded_mask, save, text, star_points, mix

CARD_W, CARD_H = 64, 90
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]

# Pip places as (column, row) with row 0 at the top of the pip field and 1 at its bottom.
L, M, R = 19.5, 32, 44.5
PIPS = {
    2: [(M, 0), (M, 1)],
    3: [(M, 0), (M, 0.5), (M, 1)],
    4: [(L, 0), (R, 0), (L, 1), (R, 1)],
    5: [(L, 0), (R, 0), (M, 0.5), (L, 1), (R, 1)],
    6: [(L, 0), (R, 0), (L, 0.5), (R, 0.5), (L, 1), (R, 1)],
    7: [(L, 0), (R, 0), (M, 0.25), (L, 0.5), (R, 0.5), (L, 1), (R, 1)],
    8: [(L, 0), (R, 0), (M, 0.25), (L, 0.5), (R, 0.5), (M, 0.75), (L, 1), (R, 1)],
    9: [(L, 0), (R, 0), (L, 1 / 3), (R, 1 / 3), (M, 0.5), (L, 2 / 3), (R, 2 / 3), (L, 1), (R, 1)],
    10: [(L, 0), (R, 0), (M, 1 / 6), (L, 1 / 3), (R, 1 / 3), (L, 2 / 3), (R, 2 / 3), (M, 5 / 6),
         (L, 1), (R, 1)],
}
PIP_TOP, PIP_BOTTOM, PIP_SIZE = 24.5, 65.5, 11.5

GOLD = (222, 170, 40)
GOLD_DARK = (150, 100, 20)
SKIN = (246, 212, 176)


def face_base(c):
    mask = rounded_mask(c, 0.4, 0.4, CARD_W - 0.4, CARD_H - 0.4, 4.6)
    fill_mask(c, mask, (255, 255, 251), (241, 239, 230))
    c.draw.rounded_rectangle(c.box(0.3, 0.3, CARD_W - 0.3, CARD_H - 0.3), radius=c.p(4.7),
                             outline=(120, 120, 112, 255), width=c.p(0.7))


def index(c, suit, number):
    """Rank top left and suit top right: both inside the top 16 points, so a card covered down to
    its last strip still tells what it is."""
    colour = suits.suit_colour(suit)
    rank = RANKS[number]
    text(c, 11.6, 9.2, rank, 17 if rank != "10" else 15.5, colour, kind="cond")
    suits.draw(c, suit, 54.5, 9.3, 11.5)


def mirrored_index(c, suit, number):
    # draw the corner on its own canvas and turn it round for the bottom right
    sub = Canvas(CARD_W, CARD_H)
    index(sub, suit, number)
    turned = sub.img.rotate(180)
    c.over(turned)


def pips(c, suit, number):
    for x, row in PIPS[number + 1]:
        y = PIP_TOP + (PIP_BOTTOM - PIP_TOP) * row
        suits.draw(c, suit, x, y, PIP_SIZE, flip=row > 0.5)


def ace(c, suit):
    if suit == 0:
        suits.draw(c, 0, 32, 46, 34)
        c.draw.ellipse(c.box(27.5, 39.5, 36.5, 48.5), fill=(255, 255, 251, 255))
        c.draw.ellipse(c.box(29.3, 41.3, 34.7, 46.7), fill=suits.suit_colour(0) + (255,))
    else:
        suits.draw(c, suit, 32, 46, 27)


def court_half(c, suit, number):
    """Upper half of a double-ended court card inside the frame (x 11..53, y 17..45)."""
    red = suit in (1, 2)
    robe = (178, 30, 42) if red else (36, 64, 132)
    robe_light = mix(robe, (255, 255, 255), 0.25)
    d = c.draw

    def poly(points, fill, outline=None, width=0.5):
        d.polygon([(c.p(x), c.p(y)) for x, y in points], fill=fill + (255,))
        if outline:
            d.line([(c.p(x), c.p(y)) for x, y in points + [points[0]]], fill=outline + (255,), width=c.p(width))

    # robe: shoulders sloping out to the frame, a lighter panel and a gold sash
    poly([(12, 45), (14, 39.5), (22, 35.2), (42, 35.2), (50, 39.5), (52, 45)], robe)
    poly([(24, 45), (26.5, 36), (37.5, 36), (40, 45)], robe_light)
    poly([(17, 40.5), (19.5, 38.2), (46, 45), (41, 45)], GOLD, GOLD_DARK, 0.35)
    poly([(27.5, 35.2), (32, 39.8), (36.5, 35.2)], (252, 250, 240))
    # head
    if number == 12:  # beard
        d.ellipse(c.box(26.2, 25.5, 37.8, 38.0), fill=(125, 86, 50, 255))
    if number == 11:  # hair falling to the shoulders
        d.ellipse(c.box(25.2, 20.8, 38.8, 37.0), fill=(205, 150, 55, 255))
    d.ellipse(c.box(26.8, 21.8, 37.2, 33.4), fill=SKIN + (255,), outline=(160, 118, 84, 255),
              width=c.p(0.4))
    for ex in (30.1, 33.9):
        d.ellipse(c.box(ex - 0.55, 26.4, ex + 0.55, 27.6), fill=(40, 30, 30, 255))
    d.arc(c.box(30.2, 28.2, 33.8, 31.0), 20, 160, fill=(170, 60, 60, 255), width=c.p(0.45))
    # headwear
    if number == 12:
        poly([(26.5, 23.2), (26.5, 17.6), (29.2, 20.2), (32, 16.2), (34.8, 20.2), (37.5, 17.6), (37.5, 23.2)],
             GOLD, GOLD_DARK, 0.4)
        for x, y in ((26.5, 17.4), (32, 16.0), (37.5, 17.4)):
            d.ellipse(c.box(x - 0.9, y - 0.9, x + 0.9, y + 0.9), fill=(200, 30, 40, 255))
    elif number == 11:
        poly([(27.4, 23.0), (28.8, 19.4), (32, 17.8), (35.2, 19.4), (36.6, 23.0)], GOLD, GOLD_DARK, 0.4)
        d.ellipse(c.box(31.0, 19.0, 33.0, 21.0), fill=(40, 110, 200, 255))
    else:
        d.chord(c.box(25.8, 18.0, 38.2, 28.0), 180, 360, fill=robe + (255,))
        d.rectangle(c.box(25.8, 22.4, 38.2, 23.8), fill=GOLD + (255,))
        d.line([(c.p(36.5), c.p(21.0)), (c.p(42.5), c.p(16.5))], fill=(250, 250, 250, 255), width=c.p(1.6))
    # what each figure holds: sceptre, flower, blade
    if number == 12:
        d.line([(c.p(44.5), c.p(44)), (c.p(44.5), c.p(24))], fill=GOLD_DARK + (255,), width=c.p(1.2))
        d.ellipse(c.box(42.6, 21.4, 46.4, 25.2), fill=GOLD + (255,), outline=GOLD_DARK + (255,))
    elif number == 11:
        d.line([(c.p(45), c.p(44)), (c.p(45), c.p(29))], fill=(60, 130, 60, 255), width=c.p(0.8))
        for dx, dy in ((0, -1.6), (1.6, 0), (0, 1.6), (-1.6, 0)):
            d.ellipse(c.box(45 + dx - 1.3, 27 + dy - 1.3, 45 + dx + 1.3, 27 + dy + 1.3), fill=(220, 60, 90, 255))
        d.ellipse(c.box(44.1, 26.1, 45.9, 27.9), fill=GOLD + (255,))
    else:
        d.line([(c.p(45), c.p(44)), (c.p(45), c.p(22))], fill=(170, 170, 180, 255), width=c.p(1.3))
        d.line([(c.p(42.6), c.p(38)), (c.p(47.4), c.p(38))], fill=GOLD_DARK + (255,), width=c.p(1.1))
    # the suit shown beside the figure
    suits.draw(c, suit, 17.6, 23.6, 8.0)


def court(c, suit, number):
    c.draw.rectangle(c.box(11, 17, 53, 73), fill=(252, 246, 226, 255))
    half = Canvas(CARD_W, CARD_H)
    court_half(half, suit, number)
    top = half.img.crop((0, 0, half.img.width, half.p(45)))
    layer = c.layer()
    layer.paste(top, (0, 0))
    turned = top.rotate(180)
    layer.paste(turned, (0, c.img.height - turned.height))
    mask = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(mask).rectangle(c.box(11, 17, 53, 73), fill=255)
    clipped = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    clipped.paste(layer, (0, 0), mask)
    c.over(clipped)
    c.draw.line([(c.p(11.5), c.p(45)), (c.p(52.5), c.p(45))], fill=GOLD_DARK + (160,), width=c.p(0.5))
    colour = suits.suit_colour(suit)
    c.draw.rectangle(c.box(11, 17, 53, 73), outline=colour + (255,), width=c.p(0.8))


def card_face(suit, number):
    c = Canvas(CARD_W, CARD_H)
    face_base(c)
    index(c, suit, number)
    mirrored_index(c, suit, number)
    if number == 0:
        ace(c, suit)
    elif number >= 10:
        court(c, suit, number)
    else:
        pips(c, suit, number)
    return c.result()


def card_back():
    c = Canvas(CARD_W, CARD_H)
    mask = rounded_mask(c, 0.4, 0.4, CARD_W - 0.4, CARD_H - 0.4, 4.6)
    fill_mask(c, mask, (250, 250, 246))
    inner = rounded_mask(c, 3.2, 3.2, CARD_W - 3.2, CARD_H - 3.2, 3.0)
    fill_mask(c, inner, (34, 70, 140), (20, 44, 98))
    # diamond lattice, clipped to the inner field
    lattice = c.layer()
    ld = ImageDraw.Draw(lattice)
    step = 6.0
    for i in range(-20, 30):
        x = i * step
        ld.line([(c.p(x), c.p(0)), (c.p(x + 90), c.p(90))], fill=(120, 160, 225, 110), width=c.p(0.55))
        ld.line([(c.p(x), c.p(90)), (c.p(x + 90), c.p(0))], fill=(120, 160, 225, 110), width=c.p(0.55))
    clipped = c.layer()
    clipped.paste(lattice, (0, 0), inner)
    c.over(clipped)
    c.draw.rounded_rectangle(c.box(5.2, 5.2, CARD_W - 5.2, CARD_H - 5.2), radius=c.p(2.2),
                             outline=(235, 200, 110, 255), width=c.p(0.7))
    # centre medallion
    c.draw.ellipse(c.box(19, 32, 45, 58), fill=(20, 44, 98, 255), outline=(235, 200, 110, 255),
                   width=c.p(1.0))
    c.draw.polygon([(c.p(x), c.p(y)) for x, y in star_points(32, 45.4, 10, 4.2)], fill=(240, 205, 110, 255))
    c.draw.rounded_rectangle(c.box(0.3, 0.3, CARD_W - 0.3, CARD_H - 0.3), radius=c.p(4.7),
                             outline=(120, 120, 112, 255), width=c.p(0.7))
    return c.result()


def empty_cell():
    c = Canvas(CARD_W, CARD_H)
    mask = rounded_mask(c, 1, 1, CARD_W - 1, CARD_H - 1, 4.6)
    fill_mask(c, mask, (0, 0, 0, 46))
    c.draw.rounded_rectangle(c.box(1, 1, CARD_W - 1, CARD_H - 1), radius=c.p(4.6),
                             outline=(255, 255, 255, 120), width=c.p(1.3))
    return c.result()


def empty_suit(suit):
    c = Canvas(32, 32)
    suits.draw(c, suit, 16, 16, 28, colour=(255, 255, 255, 95))
    return c.result()


def empty_ace():
    c = Canvas(14, 16)
    text(c, 7, 8, "A", 14, (255, 255, 255, 130), kind="cond")
    return c.result()


def refresh_icon():
    c = Canvas(36, 36)
    col = (255, 255, 255, 150)
    c.draw.arc(c.box(7, 7, 29, 29), 200, 520 - 40, fill=col, width=c.p(3.2))
    # arrow head at the open end of the ring
    a = math.radians(200)
    x, y = 18 + 11 * math.cos(a), 18 + 11 * math.sin(a)
    c.draw.polygon([(c.p(x - 5.5), c.p(y - 1.5)), (c.p(x + 4.5), c.p(y - 3.5)), (c.p(x + 0.5), c.p(y + 5.5))],
                   fill=col)
    return c.result()


def build():
    for suit in range(4):
        for number in range(13):
            save(card_face(suit, number), "card/card_%d_%d.webp" % (suit, number))
    save(card_back(), "card/card.webp")
    save(empty_cell(), "game/game_bg_emptycell.webp")
    for suit in range(4):
        save(empty_suit(suit), "game/game_bg_emptycell_%d.webp" % suit)
    save(empty_ace(), "game/game_bg_emptycell_ace.webp")
    save(refresh_icon(), "game/game_bg_emptycell_refresh.webp")
