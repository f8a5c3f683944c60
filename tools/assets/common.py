"""Drawing helpers shared by the picture generators.

Pictures are drawn on a supersampled canvas and reduced at the end, so edges and text come out
smooth without relying on the drawing library's antialiasing. Sizes are given in points; the files
hold two pixels per point.
"""
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

DENSITY = 2  # pixels per point in the shipped pictures
SUPER = 4    # extra supersampling while drawing
LOSSY_QUALITY = 88  # the table backgrounds, the only pictures kept lossy

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = {
    "bold": os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf"),
    "cond": os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf"),
    "serif": os.path.join(FONT_DIR, "DejaVuSerif-Bold.ttf"),
    "sans": os.path.join(FONT_DIR, "DejaVuSans.ttf"),
    "kr": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
}

OUT = None  # asset root, set by the entry script


def set_output(root):
    global OUT
    OUT = root


class BlendDraw:
    """ImageDraw that composites what it draws: translucent strokes over a painted picture blend
    with it instead of punching see-through holes into it."""

    def __init__(self, canvas):
        self.canvas = canvas

    def __getattr__(self, name):
        def call(*args, **kwargs):
            layer = Image.new("RGBA", self.canvas.img.size, (0, 0, 0, 0))
            getattr(ImageDraw.Draw(layer), name)(*args, **kwargs)
            self.canvas.img = Image.alpha_composite(self.canvas.img, layer)
        return call


class Canvas:
    """A picture of w x h points drawn at DENSITY * SUPER pixels per point."""

    def __init__(self, w, h, background=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.k = DENSITY * SUPER
        self.img = Image.new("RGBA", (round(w * self.k), round(h * self.k)), background)

    @property
    def draw(self):
        return BlendDraw(self)

    @draw.setter
    def draw(self, _):
        pass  # drawing always goes through the compositing wrapper

    def p(self, v):
        return round(v * self.k)

    def box(self, x0, y0, x1, y1):
        return [self.p(x0), self.p(y0), self.p(x1), self.p(y1)]

    def inside(self, x0, y0, x1, y1):
        """The box from (x0, y0) to (x1, y1) as the drawing wants it: its last pixels inside."""
        return [self.p(x0), self.p(y0), self.p(x1) - 1, self.p(y1) - 1]

    def layer(self):
        return Image.new("RGBA", self.img.size, (0, 0, 0, 0))

    def over(self, layer):
        self.img = Image.alpha_composite(self.img, layer)

    def result(self):
        return self.img.resize((round(self.w * DENSITY), round(self.h * DENSITY)), Image.LANCZOS)


def font(kind, size_pt, canvas):
    return ImageFont.truetype(FONTS[kind], max(1, canvas.p(size_pt)))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def rgba(c, alpha=255):
    return c if len(c) == 4 else (c[0], c[1], c[2], alpha)


def vertical_gradient(size, top, bottom):
    w, h = size
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        col.putpixel((0, y), rgba(mix(rgba(top), rgba(bottom), y / max(1, h - 1))))
    return col.resize((w, h))


def rounded_mask(canvas, x0, y0, x1, y1, r):
    mask = Image.new("L", canvas.img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(canvas.box(x0, y0, x1, y1), radius=canvas.p(r), fill=255)
    return mask


def fill_mask(canvas, mask, top, bottom=None):
    grad = vertical_gradient(canvas.img.size, top, bottom or top)
    layer = canvas.layer()
    layer.paste(grad, (0, 0), mask)
    canvas.over(layer)


def shadow(canvas, mask, offset=(0, 1.5), blur=2.0, alpha=110):
    layer = canvas.layer()
    solid = Image.new("RGBA", canvas.img.size, (0, 0, 0, alpha))
    shifted = Image.new("L", canvas.img.size, 0)
    shifted.paste(mask, (canvas.p(offset[0]), canvas.p(offset[1])))
    shifted = shifted.filter(ImageFilter.GaussianBlur(canvas.p(blur)))
    layer.paste(solid, (0, 0), shifted)
    canvas.over(layer)


def text(canvas, x, y, words, size, colour=(255, 255, 255), kind="bold", stroke=0.0,
         stroke_colour=(0, 0, 0), anchor="mm", drop=0.0):
    f = font(kind, size, canvas)
    if drop:
        layer = canvas.layer()
        ImageDraw.Draw(layer).text((canvas.p(x), canvas.p(y + drop)), words, font=f, anchor=anchor,
                                   fill=(0, 0, 0, 120), stroke_width=canvas.p(stroke),
                                   stroke_fill=(0, 0, 0, 120))
        layer = layer.filter(ImageFilter.GaussianBlur(canvas.p(0.6)))
        canvas.over(layer)
    canvas.draw.text((canvas.p(x), canvas.p(y)), words, font=f, anchor=anchor, fill=rgba(colour),
                     stroke_width=canvas.p(stroke), stroke_fill=rgba(stroke_colour))


def fit_size(canvas, words, kind, size, max_w):
    """Largest size not above `size` whose text is at most max_w points wide."""
    while size > 4:
        f = font(kind, size, canvas)
        x0, _, x1, _ = f.getbbox(words)
        if (x1 - x0) / canvas.k <= max_w:
            return size
        size -= 0.5
    return size


def save(img, rel, lossless=True, quality=90):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if rel.endswith(".png"):
        img.save(path, "PNG", optimize=True)
    elif lossless:
        img.save(path, "WEBP", lossless=True, quality=100, method=6, exact=False)
    else:
        img.save(path, "WEBP", quality=quality, method=6)
    return path


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def seeded(name):
    """A random source of its own for every picture, so adding one never changes another."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
