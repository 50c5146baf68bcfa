#!/usr/bin/python3
"""Lays pictures side by side, each on a light and a dark ground with its name, to look at.

    art_sheet.py --out SHEET.png [--zoom N] [--width PX] PICTURE...
"""

import argparse
import sys
from pathlib import Path

from PIL import Image, ImageDraw

LIGHT = (236, 228, 214, 255)
DARK = (70, 62, 74, 255)


def checker(size, a, b, step=8):
    im = Image.new("RGBA", size, a)
    d = ImageDraw.Draw(im)
    for y in range(0, size[1], step):
        for x in range((y // step) % 2 * step, size[0], 2 * step):
            d.rectangle((x, y, x + step - 1, y + step - 1), fill=b)
    return im


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--zoom", type=float, default=1)
    ap.add_argument("--width", type=int, default=1600)
    ap.add_argument("pictures", nargs="+")
    args = ap.parse_args(argv)

    tiles = []
    for p in args.pictures:
        im = Image.open(p).convert("RGBA")
        if args.zoom != 1:
            im = im.resize((max(1, round(im.width * args.zoom)), max(1, round(im.height * args.zoom))),
                           Image.LANCZOS)
        pad = 6
        tile = Image.new("RGBA", (im.width * 2 + 3 * pad, im.height + 2 * pad + 14), (255, 255, 255, 255))
        for i, ground in enumerate((checker(im.size, LIGHT, (226, 216, 200, 255)),
                                    checker(im.size, DARK, (80, 72, 84, 255)))):
            ground.alpha_composite(im)
            tile.paste(ground, (pad + i * (im.width + pad), pad))
        ImageDraw.Draw(tile).text((pad, im.height + pad + 1), Path(p).name, fill=(40, 30, 30, 255))
        tiles.append(tile)

    rows, row, x = [], [], 0
    for t in tiles:
        if row and x + t.width > args.width:
            rows.append(row)
            row, x = [], 0
        row.append(t)
        x += t.width
    if row:
        rows.append(row)
    width = max(sum(t.width for t in r) for r in rows)
    height = sum(max(t.height for t in r) for r in rows)
    sheet = Image.new("RGBA", (width, height), (255, 255, 255, 255))
    y = 0
    for r in rows:
        x = 0
        for t in r:
            sheet.paste(t, (x, y))
            x += t.width
        y += max(t.height for t in r)
    sheet.save(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
