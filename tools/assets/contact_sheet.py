"""One picture showing every picture of the asset folder, for review by eye."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def main():
    root, out = sys.argv[1], sys.argv[2]
    names = []
    for folder, subfolders, files in os.walk(root):
        if folder == root and "1x" in subfolders:
            subfolders.remove("1x")  # the same pictures at half size
        for f in files:
            if f.endswith((".webp", ".png")):
                names.append(os.path.relpath(os.path.join(folder, f), root))
    names.sort()
    cell_w, label_h, width = 200, 34, 1800
    font = ImageFont.truetype(FONT, 11)
    thumbs = []
    for name in names:
        img = Image.open(os.path.join(root, name)).convert("RGBA")
        w, h = img.size
        scale = min(1.0, (cell_w - 8) / w, 240 / h)
        img = img.resize((max(1, round(w * scale)), max(1, round(h * scale))), Image.LANCZOS)
        thumbs.append((name, img, (w, h)))
    # shelf packing: rows as tall as their tallest picture
    x, y, row_h, places = 0, 0, 0, []
    for name, img, size in thumbs:
        cw = max(cell_w, img.width + 8) if img.width > cell_w - 8 else cell_w
        if x + cw > width:
            x, y, row_h = 0, y + row_h, 0
        places.append((x, y, cw, name, img, size))
        x += cw
        row_h = max(row_h, img.height + label_h + 10)
    sheet = Image.new("RGBA", (width, y + row_h), (48, 56, 52, 255))
    draw = ImageDraw.Draw(sheet)
    for x, y, cw, name, img, size in places:
        # a checker under each picture shows its transparent parts
        for cy in range(0, img.height, 8):
            for cx in range(0, img.width, 8):
                shade = 92 if (cx // 8 + cy // 8) % 2 else 72
                draw.rectangle([x + 4 + cx, y + 4 + cy, x + 4 + min(cx + 7, img.width - 1),
                                y + 4 + min(cy + 7, img.height - 1)], fill=(shade, shade, shade, 255))
        sheet.alpha_composite(img, (x + 4, y + 4))
        stem = name.split("/")[-1].rsplit(".", 1)[0]
        if len(stem) > 30:
            stem = stem[:29] + "…"
        draw.text((x + 4, y + img.height + 5), stem, font=font, fill=(230, 236, 232, 255))
        draw.text((x + 4, y + img.height + 19), "%d x %d px" % size, font=font, fill=(170, 186, 178, 255))
    sheet.convert("RGB").save(out, optimize=True)


if __name__ == "__main__":
    main()
