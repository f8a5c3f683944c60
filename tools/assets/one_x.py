"""The 1x set: every picture again at half its sides, under 1x/ with the same name, for a window at
one pixel a point. Decoding those is four times less work than shrinking the 2x picture at load.

Each 2 x 2 block is averaged weighted by its coverage (premultiplied), so a transparent neighbour
thins a colour without darkening it; a lossless picture stays lossless, a lossy one is written at
the quality its 2x file was made with, a PNG stays a PNG.

    one_x.py ASSET_ROOT          writes ASSET_ROOT/1x/ afresh from the 2x pictures
"""
import os
import shutil
import sys

from PIL import Image

from common import LOSSY_QUALITY

FOLDER = "1x"


def two_x_pictures(root):
    """Relative names of the pictures outside the 1x folder, sorted."""
    names = []
    for folder, subfolders, files in os.walk(root):
        if folder == root and FOLDER in subfolders:
            subfolders.remove(FOLDER)
        names += [os.path.relpath(os.path.join(folder, f), root) for f in files if f.endswith((".webp", ".png"))]
    return sorted(names)


def is_lossless(path):
    with open(path, "rb") as f:
        head = f.read(64)
    # a simple lossless file opens with its VP8L chunk; an extended one names it after VP8X
    return b"VP8L" in head


def halved(img):
    if img.mode == "RGB":
        return img.reduce(2)
    return img.convert("RGBA").convert("RGBa").reduce(2).convert("RGBA")


def write(root):
    out = os.path.join(root, FOLDER)
    shutil.rmtree(out, ignore_errors=True)
    for name in two_x_pictures(root):
        source = os.path.join(root, name)
        with Image.open(source) as img:
            img.load()
            if img.width % 2 or img.height % 2:
                sys.exit("one_x: %s is %dx%d, not whole points" % (name, img.width, img.height))
            small = halved(img)
        target = os.path.join(out, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if name.endswith(".png"):
            small.save(target, "PNG", optimize=True)
        elif is_lossless(source):
            small.save(target, "WEBP", lossless=True, quality=100, method=6, exact=False)
        else:
            small.save(target, "WEBP", quality=LOSSY_QUALITY, method=6)


if __name__ == "__main__":
    write(sys.argv[1])
