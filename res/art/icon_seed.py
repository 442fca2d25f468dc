"""Makes first drafts of the icon's pixel maps, res/art/icon/icon32.txt and icon16.txt, from a
serif font; those maps, cleaned up by hand, are the icon's real sources. Needs rsvg-convert and
the DejaVu Serif Bold font. Run it only to start over: it refuses to replace the hand-cleaned
maps unless given --force, and --out DIR writes the drafts elsewhere for comparing.

    python3 res/art/icon_seed.py [--force] [--out DIR]

The large image's letters come from the font, the small one's from the stroke maps below. Each
letter gets a one-pixel black outline and a dark-grey shadow one pixel down and to the right;
the letters are then stacked B, A, C.
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artio  # noqa: E402
import arttools  # noqa: E402
from artdefs import (BLUE, DARK_BLUE, DARK_RED, ICON_SIZES, LIGHT_GREY, RED,  # noqa: E402
                     icon_map_path)

# The large image: (letter, x, baseline y, font size, fill index) for the font.
LAYOUT_32 = [("B", 17.2, 15.0, 19.5, BLUE), ("A", 7.6, 29.5, 19.5, RED),
             ("C", 23.6, 29.5, 19.5, LIGHT_GREY)]

# At 16 pixels a font gives mush, so the letters' strokes are drawn here pixel by pixel:
# (left, top, fill index, rows); "X" is a stroke pixel, "h" a highlight pixel.
LETTERS_16 = [
    (7, 1, DARK_BLUE, ["hhXX.",
               ".hX.X",
               ".XX.X",
               ".XXX.",
               ".XX.X",
               ".XX.X",
               "XXXX."]),
    (1, 8, DARK_RED, ["...h...",
               "..hX...",
               "..hXX..",
               ".hX.X..",
               ".XXXXX.",
               "XX...X.",
               "XX..XXX"]),
    (10, 8, LIGHT_GREY, [".XXXX",
                "XX..X",
                "XX...",
                "XX...",
                "XX...",
                "XX..X",
                ".XXXX"]),
]
HIGHLIGHT = {DARK_BLUE: BLUE, DARK_RED: RED}


def glyph_mask(size, letter, x, y, font_size):
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
           '<text x="%s" y="%s" font-family="DejaVu Serif" font-weight="bold" font-size="%s" '
           'text-anchor="middle">%s</text></svg>' % (size, size, x, y, font_size, letter))
    with tempfile.TemporaryDirectory() as tmp:
        src, out = os.path.join(tmp, "g.svg"), os.path.join(tmp, "g.png")
        with open(src, "w") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-o", out, src], check=True)
        rows = artio.read_png(out)
    return [[a for (_, _, _, a) in row] for row in rows]


def stack(size, letters):
    """Paints (body pixels, fill, highlighted pixels) letters in order, each with a one-pixel
    black outline and a dark-grey shadow one pixel down and to the right."""
    grid = [["."] * size for _ in range(size)]
    for body, fill, lights in letters:
        outline = set()
        for (i, j) in body:
            for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = (i + di, j + dj)
                if q not in body and 0 <= q[0] < size and 0 <= q[1] < size:
                    outline.add(q)
        whole = body | outline
        shadow = {(i + 1, j + 1) for (i, j) in whole} - whole
        for (i, j) in shadow:
            if i < size and j < size:
                grid[j][i] = "8"
        for (i, j) in outline:
            grid[j][i] = "0"
        for (i, j) in body:
            grid[j][i] = "%x" % (HIGHLIGHT[fill] if (i, j) in lights else fill)
    return ["".join(r) for r in grid]


def draft(size):
    letters = []
    if size == 32:
        for letter, x, y, fs, fill in LAYOUT_32:
            alpha = glyph_mask(size, letter, x, y, fs)
            body = {(i, j) for j in range(size) for i in range(size) if alpha[j][i] >= 110}
            letters.append((body, fill, set()))
    else:
        for left, top, fill, rows in LETTERS_16:
            body, lights = set(), set()
            for j, row in enumerate(rows):
                for i, ch in enumerate(row):
                    if ch in "Xh":
                        body.add((left + i, top + j))
                    if ch == "h":
                        lights.add((left + i, top + j))
            letters.append((body, fill, lights))
    return stack(size, letters)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--force", action="store_true", help="replace the existing maps")
    ap.add_argument("--out", metavar="DIR",
                    help="write icon32.txt and icon16.txt into DIR instead of res/art/icon")
    args = ap.parse_args()
    lacking = []
    if not arttools.present("rsvg-convert"):
        lacking.append(arttools.missing_message("rsvg-convert"))
    if not os.path.isfile(arttools.SEED_FONT):
        lacking.append("%s is missing (Debian package %s)"
                       % (arttools.SEED_FONT, arttools.SEED_FONT_PACKAGE))
    if lacking:
        raise SystemExit("icon_seed.py: " + "; ".join(lacking))
    if args.out:
        paths = {size: os.path.join(args.out, "icon%d.txt" % size) for size in ICON_SIZES}
    else:
        paths = {size: icon_map_path(size) for size in ICON_SIZES}
    existing = [p for p in paths.values() if os.path.exists(p)]
    if existing and not args.force:
        raise SystemExit("icon_seed.py: %s already exist%s; these are the hand-cleaned maps, "
                         "pass --force to replace them with fresh drafts, or --out DIR"
                         % (" and ".join(existing), "s" if len(existing) == 1 else ""))
    for size, path in paths.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("\n".join(draft(size)) + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
