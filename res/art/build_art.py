"""Regenerates every committed picture from its source:

    python3 res/art/build_art.py

writes res/bitmaps/lamp_on.bmp and lamp_off.bmp (lamp.py), res/bitmaps/sign_*.bmp (signs.py,
drawn with handkit.py and rasterised by rsvg-convert) and res/norvale.ico (the pixel maps in
res/art/icon/). Pass --svg DIR to keep the intermediate SVG of every sign for inspection.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artio  # noqa: E402
import handkit  # noqa: E402
import lamp  # noqa: E402
import signs  # noqa: E402

RES = os.path.dirname(HERE)
BITMAPS = os.path.join(RES, "bitmaps")

LAMP_PPM = 2832
LETTER_PPM = 2800
DIGIT_PPM = 2851
GREY_RAMP = [(i, i, i) for i in range(256)]

# The standard 16-colour VGA palette, in its usual order.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]

SIGN_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def build_lamps():
    on_rows, on_palette, off_rows, off_palette = lamp.render()
    write(os.path.join(BITMAPS, "lamp_on.bmp"),
          artio.bmp_file(artio.packed_dib(on_rows, 8, on_palette, LAMP_PPM)))
    write(os.path.join(BITMAPS, "lamp_off.bmp"),
          artio.bmp_file(artio.packed_dib(off_rows, 4, off_palette, LAMP_PPM)))


def sign_rows(char):
    rows = handkit.rasterise(signs.draw(char).svg())
    # The bottom row stays ground, whatever the drawing does near it.
    rows[-1] = [255] * len(rows[-1])
    return rows


def build_signs(svg_dir=None):
    for char in SIGN_CHARS:
        pic = signs.draw(char)
        if svg_dir:
            with open(os.path.join(svg_dir, "sign_%s.svg" % char.lower()), "w") as f:
                f.write(pic.svg())
        rows = sign_rows(char)
        ppm = DIGIT_PPM if char.isdigit() else LETTER_PPM
        write(os.path.join(BITMAPS, "sign_%s.bmp" % char.lower()),
              artio.bmp_file(artio.packed_dib(rows, 8, GREY_RAMP, ppm)))


def read_icon_map(size):
    """A pixel map: one character per pixel, a hex digit for a VGA index, '.' transparent."""
    path = os.path.join(HERE, "icon", "icon%d.txt" % size)
    with open(path) as f:
        lines = [ln.rstrip("\n") for ln in f if ln.strip()]
    if len(lines) != size or any(len(ln) != size for ln in lines):
        raise SystemExit("%s: expected %d lines of %d pixels" % (path, size, size))
    rows = [[0 if ch == "." else int(ch, 16) for ch in ln] for ln in lines]
    mask = [[1 if ch == "." else 0 for ch in ln] for ln in lines]
    return rows, mask


def build_icon():
    images = []
    for size in (32, 16):
        rows, mask = read_icon_map(size)
        images.append((size, size, artio.icon_image(rows, mask, VGA)))
    write(os.path.join(RES, "norvale.ico"), artio.ico_file(images))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--svg", metavar="DIR", help="also write each sign's SVG into DIR")
    args = ap.parse_args()
    os.makedirs(BITMAPS, exist_ok=True)
    if args.svg:
        os.makedirs(args.svg, exist_ok=True)
    build_lamps()
    build_signs(args.svg)
    build_icon()
    print("wrote %d bitmaps and the icon" % (2 + len(SIGN_CHARS)))


if __name__ == "__main__":
    main()
