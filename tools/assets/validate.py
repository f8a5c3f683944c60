"""Checks a freshly generated asset folder before it replaces the committed one."""
import os
import plistlib
import subprocess
import sys

from PIL import Image

import one_x

SUITS, NUMBERS = range(4), range(13)
FLAGS = ["kr", "us", "gb", "jp", "cn", "tw", "es", "mx", "ru", "pt", "br", "de", "fr", "it", "th", "id", "vn",
         "in", "tr", "none"]

# Pictures whose size the layouts depend on, in pixels (two per point).
SIZES = {
    "card/card.webp": (128, 180),
    "global/global_text_whitenum.webp": (480, 56),
    "game/game_img_colon.webp": (24, 56),
    "game/game_img_comma.webp": (20, 56),
    "global/global_popup_bg.webp": (96, 96),
    "global/global_bg_solitaire.webp": (960, 1600),
    "global/global_bg_freecell.webp": (960, 1600),
    "global/global_bg_spider.webp": (960, 1600),
    "game/game_bg_emptycell.webp": (128, 180),
    "game/game_img_topbarbg.webp": (960, 104),
}

MUSIC = ["sound/01.ogg", "sound/02.ogg"]
EFFECTS = ["sound/%02d.ogg" % n for n in range(3, 15) if n != 13] + ["sound/13.wav"]


def expected_pictures(listing):
    names = [line.strip() for line in open(listing) if line.strip() and not line.startswith("#")]
    names += ["card/card_%d_%d.webp" % (s, n) for s in SUITS for n in NUMBERS]
    names += ["flag/%s.webp" % code for code in FLAGS]
    return names


def sound_stats(path):
    out = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        if ":" in line:
            key, _, value = line.partition(":")
            try:
                values[key.strip()] = float(value.split()[0])
            except (ValueError, IndexError):
                pass
    return values


def one_x_faults(root):
    """The 1x set names the same pictures as the 2x one, each exactly half its sides."""
    two_x = one_x.two_x_pictures(root)
    small_root = os.path.join(root, one_x.FOLDER)
    small = one_x.two_x_pictures(small_root) if os.path.isdir(small_root) else []
    faults = ["1x lacks " + name for name in sorted(set(two_x) - set(small))]
    faults += ["1x/%s has no 2x picture" % name for name in sorted(set(small) - set(two_x))]
    for name in sorted(set(two_x) & set(small)):
        with Image.open(os.path.join(root, name)) as big, Image.open(os.path.join(small_root, name)) as half:
            if half.size != (big.width // 2, big.height // 2):
                faults.append("1x/%s is %dx%d, wanted %dx%d" % ((name,) + half.size + (big.width // 2, big.height // 2)))
    return faults


def main():
    root, listing = sys.argv[1], sys.argv[2]
    faults = []
    for name in expected_pictures(listing):
        path = os.path.join(root, name)
        if not os.path.exists(path):
            faults.append("missing " + name)
            continue
        with Image.open(path) as img:
            img.load()
            if img.width % 2 or img.height % 2:
                faults.append("%s is %dx%d, not whole points" % (name, img.width, img.height))
            if name in SIZES and img.size != SIZES[name]:
                faults.append("%s is %dx%d, wanted %dx%d" % ((name,) + img.size + SIZES[name]))
    faults += one_x_faults(root)
    for name in MUSIC + EFFECTS:
        path = os.path.join(root, name)
        if not os.path.exists(path):
            faults.append("missing " + name)
            continue
        stats = sound_stats(path)
        length, peak = stats.get("Length (seconds)", 0), stats.get("Maximum amplitude", 1)
        if name in MUSIC and not 20 <= length <= 40:
            faults.append("%s lasts %.1f s" % (name, length))
        if name in EFFECTS and not 0.02 <= length <= 2.0:
            faults.append("%s lasts %.2f s" % (name, length))
        if peak >= 0.98:
            faults.append("%s peaks at %.3f" % (name, peak))
    for name, keys in (("effect/stardust.plist", ["maxParticles", "particleLifespan", "textureFileName"]),
                       ("intro/agree_k.xml", ["agree_cotent_%d" % i for i in range(15)])):
        with open(os.path.join(root, name), "rb") as f:
            data = plistlib.load(f)
        faults += ["%s lacks %s" % (name, k) for k in keys if k not in data]
    texture = os.path.join(root, "effect", "stardust.png")
    if not os.path.exists(texture):
        faults.append("missing effect/stardust.png")
    if faults:
        print("\n".join(faults), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
