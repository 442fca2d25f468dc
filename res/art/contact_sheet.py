"""Writes every committed picture, enlarged and labelled with its resource id and character,
into one PNG, for looking at the whole set at once:

    python3 res/art/contact_sheet.py OUT.png [--scale 3]

Reads the committed .bmp and .ico files, so it shows exactly what the program embeds.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artio  # noqa: E402

RES = os.path.dirname(HERE)

# A 3 x 5 pixel font for the labels, one string of 15 bits per character, rows top down.
FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001010010010", "8": "111101111101111",
    "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "011100100100011", "D": "110101101101110", "E": "111100110100111",
    "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101",
    "L": "100100100100111", "M": "101111111101101", "N": "110101101101101",
    "O": "010101101101010", "P": "110101110100100", "Q": "010101101110011",
    "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101",
    "X": "101101010101101", "Y": "101101010010010", "Z": "111001010100111",
    " ": "000000000000000", "X2": "", "-": "000000111000000",
}

BACK = (232, 228, 218)
INK = (40, 40, 40)
CHECK_A, CHECK_B = (200, 200, 200), (160, 160, 160)   # shows the icon's transparent pixels


def label_pixels(text, k=2):
    """The label as a set of (x, y) pixels, each font pixel k x k."""
    out = set()
    for n, ch in enumerate(text.upper()):
        bits = FONT.get(ch, FONT[" "])
        for i, b in enumerate(bits):
            if b == "1":
                x0, y0 = (n * 4 + i % 3) * k, (i // 3) * k
                for dy in range(k):
                    for dx in range(k):
                        out.add((x0 + dx, y0 + dy))
    return out


def tiles():
    """(label, rows of RGB or None for transparent) for every picture, in id order."""
    out = []
    for rid, name, label in ((129, "lamp_on", "ON"), (130, "lamp_off", "OFF")):
        bmp = artio.read_bmp(os.path.join(RES, "bitmaps", name + ".bmp"))
        out.append(("%d %s" % (rid, label),
                    [[bmp["palette"][i] for i in row] for row in bmp["rows"]]))
    chars = [(134 + i, c) for i, c in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ")]
    chars += [(159 + d, str(d)) for d in range(1, 10)] + [(169, "0")]
    for rid, ch in chars:
        bmp = artio.read_bmp(os.path.join(RES, "bitmaps", "sign_%s.bmp" % ch.lower()))
        out.append(("%d %s" % (rid, ch), [[bmp["palette"][i] for i in row]
                                          for row in bmp["rows"]]))
    ico = artio.read_ico(os.path.join(RES, "norvale.ico"))
    for img in ico["images"]:
        size = len(img["rows"])
        rgb = [[None if img["mask"][y][x] else img["palette"][img["rows"][y][x]]
                for x in range(size)] for y in range(size)]
        out.append(("128 %d" % size, rgb))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--scale", type=int, default=3)
    ap.add_argument("--columns", type=int, default=10)
    args = ap.parse_args()
    s = args.scale
    items = tiles()
    cell_w, cell_h = 50 * s + 12, 50 * s + 26
    cols = args.columns
    nrows = (len(items) + cols - 1) // cols
    width, height = cols * cell_w, nrows * cell_h
    canvas = [[BACK] * width for _ in range(height)]
    for n, (label, rgb) in enumerate(items):
        ox = (n % cols) * cell_w + 6
        oy = (n // cols) * cell_h + 4
        h, w = len(rgb), len(rgb[0])
        k = s if w >= 32 else s
        for y in range(h):
            for x in range(w):
                c = rgb[y][x]
                for dy in range(k):
                    for dx in range(k):
                        px, py = ox + x * k + dx, oy + y * k + dy
                        if c is None:
                            c2 = CHECK_A if ((px // 4 + py // 4) % 2) else CHECK_B
                            canvas[py][px] = c2
                        else:
                            canvas[py][px] = c
        for (x, y) in label_pixels(label):
            px, py = ox + x, oy + 50 * s + 6 + y
            if px < width and py < height:
                canvas[py][px] = INK
    artio.write_png(args.out, canvas)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
