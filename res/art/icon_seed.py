"""Makes first drafts of the icon's pixel maps, res/art/icon/icon32.txt and icon16.txt, from a
serif font; those maps, cleaned up by hand, are the icon's real sources. Needs rsvg-convert and
the DejaVu Serif Bold font. Run it only to start over: it overwrites the hand-cleaned maps.

    python3 res/art/icon_seed.py

The large image's letters come from the font, the small one's from the stroke maps below. Each
letter gets a one-pixel black outline and a dark-grey shadow one pixel down and to the right;
the letters are then stacked B, A, C.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artio  # noqa: E402

# The large image: (letter, x, baseline y, font size, fill index) for the font.
LAYOUT_32 = [("B", 17.2, 15.0, 19.5, 12), ("A", 7.6, 29.5, 19.5, 9), ("C", 23.6, 29.5, 19.5, 7)]

# At 16 pixels a font gives mush, so the letters' strokes are drawn here pixel by pixel:
# (left, top, fill index, rows); "X" is a stroke pixel, "h" a highlight pixel.
LETTERS_16 = [
    (7, 1, 4, ["hhXX.",
               ".hX.X",
               ".XX.X",
               ".XXX.",
               ".XX.X",
               ".XX.X",
               "XXXX."]),
    (1, 8, 1, ["...h...",
               "..hX...",
               "..hXX..",
               ".hX.X..",
               ".XXXXX.",
               "XX...X.",
               "XX..XXX"]),
    (10, 8, 7, [".XXXX",
                "XX..X",
                "XX...",
                "XX...",
                "XX...",
                "XX..X",
                ".XXXX"]),
]
HIGHLIGHT = {4: 12, 1: 9}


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
    os.makedirs(os.path.join(HERE, "icon"), exist_ok=True)
    for size in (32, 16):
        path = os.path.join(HERE, "icon", "icon%d.txt" % size)
        with open(path, "w") as f:
            f.write("\n".join(draft(size)) + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
