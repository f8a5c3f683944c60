"""The star-dust particle description and its spark picture."""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

import common
from common import Canvas, save

# Sparks burst from the star in every direction, drift down a little and fade from gold to white.
STARDUST = [
    ("maxParticles", "integer", 60),
    ("duration", "real", 0.35),
    ("emitterType", "integer", 0),
    ("angle", "real", 90.0),
    ("angleVariance", "real", 180.0),
    ("speed", "real", 150.0),
    ("speedVariance", "real", 60.0),
    ("gravityx", "real", 0.0),
    ("gravityy", "real", -220.0),
    ("radialAcceleration", "real", -40.0),
    ("radialAccelVariance", "real", 20.0),
    ("tangentialAcceleration", "real", 0.0),
    ("tangentialAccelVariance", "real", 30.0),
    ("sourcePositionVariancex", "real", 12.0),
    ("sourcePositionVariancey", "real", 12.0),
    ("particleLifespan", "real", 0.9),
    ("particleLifespanVariance", "real", 0.3),
    ("startParticleSize", "real", 22.0),
    ("startParticleSizeVariance", "real", 8.0),
    ("finishParticleSize", "real", 4.0),
    ("finishParticleSizeVariance", "real", 2.0),
    ("rotationStart", "real", 0.0),
    ("rotationStartVariance", "real", 180.0),
    ("rotationEnd", "real", 0.0),
    ("rotationEndVariance", "real", 180.0),
    ("startColorRed", "real", 1.0),
    ("startColorGreen", "real", 0.86),
    ("startColorBlue", "real", 0.35),
    ("startColorAlpha", "real", 1.0),
    ("startColorVarianceRed", "real", 0.0),
    ("startColorVarianceGreen", "real", 0.1),
    ("startColorVarianceBlue", "real", 0.15),
    ("startColorVarianceAlpha", "real", 0.0),
    ("finishColorRed", "real", 1.0),
    ("finishColorGreen", "real", 1.0),
    ("finishColorBlue", "real", 0.9),
    ("finishColorAlpha", "real", 0.0),
    ("finishColorVarianceRed", "real", 0.0),
    ("finishColorVarianceGreen", "real", 0.0),
    ("finishColorVarianceBlue", "real", 0.0),
    ("finishColorVarianceAlpha", "real", 0.0),
    ("blendFuncSource", "integer", 770),
    ("blendFuncDestination", "integer", 1),
    ("textureFileName", "string", "effect/stardust.png"),
]


def value_text(kind, value):
    if kind == "real":
        return ("%.4f" % value).rstrip("0").rstrip(".") if value != int(value) else "%d" % value
    return str(value)


def plist_text(entries):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<plist version="1.0">', "<dict>"]
    for key, kind, value in entries:
        lines.append("\t<key>%s</key>" % key)
        lines.append("\t<%s>%s</%s>" % (kind, value_text(kind, value), kind))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def spark():
    c = Canvas(16, 16)
    glow = c.layer()
    ImageDraw.Draw(glow).ellipse(c.box(3, 3, 13, 13), fill=(255, 255, 255, 150))
    c.over(glow.filter(ImageFilter.GaussianBlur(c.p(1.6))))
    pts = []
    for i in range(8):
        r = 7.6 if i % 2 == 0 else 1.7
        a = math.radians(i * 45 - 90)
        pts.append((8 + r * math.cos(a), 8 + r * math.sin(a)))
    c.draw.polygon([(c.p(x), c.p(y)) for x, y in pts], fill=(255, 255, 255, 255))
    return c.result()


def build():
    path = os.path.join(common.OUT, "effect", "stardust.plist")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(plist_text(STARDUST))
    save(spark(), "effect/stardust.png")
