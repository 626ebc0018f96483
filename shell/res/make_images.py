#!/usr/bin/python3
"""Draws the shell's icons and toolbar strip (our own simple pictures).

Run with Debian's python3 (it has PIL): /usr/bin/python3 shell/res/make_images.py
Writes vizezo.ico (application icon 128), document.ico (document icon 142) and
toolbar.bmp (eight 16 x 16 buttons for toolbar 128).
"""
import os
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
BACK = (192, 192, 192)  # the toolbar's transparent colour
INK = (32, 32, 32)
BLUE = (36, 93, 219)
RED = (200, 40, 40)


def page_icon(size, accent):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = size / 32.0
    d.polygon([(6 * s, 2 * s), (20 * s, 2 * s), (26 * s, 8 * s), (26 * s, 30 * s), (6 * s, 30 * s)],
              fill=(255, 255, 255, 255), outline=INK + (255,))
    d.line([(20 * s, 2 * s), (20 * s, 8 * s), (26 * s, 8 * s)], fill=INK + (255,))
    for y in (12, 16, 20):
        d.line([(9 * s, y * s), (23 * s, y * s)], fill=(120, 120, 120, 255))
    d.rectangle([8 * s, 23 * s, 24 * s, 28 * s], fill=accent + (255,))
    return img


def toolbar():
    img = Image.new("RGB", (16 * 8, 16), BACK)
    d = ImageDraw.Draw(img)

    def at(i, pts):
        return [(x + 16 * i, y) for x, y in pts]

    # open: a folder
    d.polygon(at(0, [(1, 4), (6, 4), (7, 6), (14, 6), (14, 13), (1, 13)]), fill=(230, 190, 60), outline=INK)
    # previous and next page: triangles
    d.polygon(at(1, [(11, 3), (11, 13), (4, 8)]), fill=BLUE, outline=INK)
    d.polygon(at(2, [(4, 3), (4, 13), (11, 8)]), fill=BLUE, outline=INK)
    # zoom in and out: a lens with + or -
    for i, plus in ((3, True), (4, False)):
        x = 16 * i
        d.ellipse([x + 1, 1, x + 10, 10], fill=(255, 255, 255), outline=INK)
        d.line([(x + 9, 9), (x + 14, 14)], fill=INK, width=2)
        d.line([(x + 3, 5), (x + 8, 5)], fill=INK)
        if plus:
            d.line([(x + 5, 3), (x + 5, 8)], fill=INK)
    # rotate: an arc with an arrow head
    x = 16 * 5
    d.arc([x + 2, 2, x + 13, 13], 300, 240, fill=INK, width=2)
    d.polygon([(x + 9, 1), (x + 13, 4), (x + 8, 6)], fill=INK)
    # bookmarks: a ribbon
    x = 16 * 6
    d.polygon([(x + 4, 1), (x + 11, 1), (x + 11, 14), (x + 7, 10), (x + 4, 14)], fill=RED, outline=INK)
    # minimap: a small frame inside a page
    x = 16 * 7
    d.rectangle([x + 1, 2, x + 14, 13], fill=(255, 255, 255), outline=INK)
    d.rectangle([x + 8, 8, x + 13, 12], fill=BLUE)
    return img


def main():
    app = page_icon(32, BLUE)
    app.save(os.path.join(HERE, "vizezo.ico"), sizes=[(16, 16), (32, 32)])
    doc = page_icon(32, RED)
    doc.save(os.path.join(HERE, "document.ico"), sizes=[(16, 16), (32, 32)])
    toolbar().save(os.path.join(HERE, "toolbar.bmp"))


if __name__ == "__main__":
    main()
