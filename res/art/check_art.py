"""Checks the committed pictures against the layout the program's resources must have:

    python3 res/art/check_art.py

Reads res/bitmaps/*.bmp and res/norvale.ico only (not the sources), prints every failure and
exits non-zero if there was one.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artio  # noqa: E402
from artdefs import (BITMAPS, DIGIT_PPM, DIGITS, GREY_RAMP, ICON_COLOURS,  # noqa: E402
                     ICON_DARK_LETTERS, ICON_FILE, ICON_LETTERS, ICON_SIZES, LAMP_CORNER_PIXELS,
                     LAMP_GREYS, LAMP_HEIGHT, LAMP_LIT_ENTRIES, LAMP_PPM, LAMP_WIDTH, LETTER_PPM,
                     LIGHT_GREY, LIT_YELLOWS, RED, BLUE, DARK_RED, DARK_BLUE, RES,
                     SIDEWAYS, SIGN_CHARS, SIGN_SIZE, VGA, WHITE, sign_file)

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


# -- bitmaps -------------------------------------------------------------------------------------

def check_bmp_layout(name, width, height, bpp, size_image, ppm, clr_used, stored):
    """The file header, every BITMAPINFOHEADER field, the table's reserved bytes and the zero
    padding at the end of each pixel row. Returns the parsed picture or None."""
    path = os.path.join(BITMAPS, name)
    if not check(os.path.isfile(path), "%s: missing" % name):
        return None
    bmp = artio.read_bmp(path)
    check(bmp["magic"] == b"BM", "%s: no BM signature" % name)
    check(bmp["file_size"] == bmp["length"], "%s: file header size %d, file is %d bytes"
          % (name, bmp["file_size"], bmp["length"]))
    check(bmp["reserved"] == (0, 0), "%s: file header reserved fields not zero" % name)
    check(bmp["offset"] == 14 + 40 + 4 * clr_used, "%s: pixel offset %d" % (name, bmp["offset"]))
    check(len(bmp["dib"]) == stored, "%s: packed DIB is %d bytes, want %d"
          % (name, len(bmp["dib"]), stored))
    want = (40, width, height, 1, bpp, 0, size_image, ppm, ppm, clr_used, clr_used)
    fields = ("biSize", "biWidth", "biHeight", "biPlanes", "biBitCount", "biCompression",
              "biSizeImage", "biXPelsPerMeter", "biYPelsPerMeter", "biClrUsed", "biClrImportant")
    for field, got, exp in zip(fields, bmp["info"], want):
        check(got == exp, "%s: %s is %d, want %d" % (name, field, got, exp))
    check(len(bmp["palette"]) == clr_used, "%s: colour table has %d entries"
          % (name, len(bmp["palette"])))
    check(all(r == 0 for r in bmp["palette_reserved"]),
          "%s: a colour table entry has a non-zero reserved byte" % name)
    stride = artio.row_bytes(width, bpp)
    used = (width * bpp + 7) // 8
    check(len(bmp["pixels"]) == stride * height, "%s: %d pixel bytes" % (name, len(bmp["pixels"])))
    pad_ok = all(bmp["pixels"][r * stride + used:(r + 1) * stride] == b"\0" * (stride - used)
                 for r in range(height))
    check(pad_ok, "%s: row padding is not zero" % name)
    return bmp


def colours(bmp):
    pal = bmp["palette"]
    return [[pal[i] for i in row] for row in bmp["rows"]]


def corner_white(rgb):
    """White pixels reachable from the four corners: the ground outside the lamp's disc."""
    h, w = len(rgb), len(rgb[0])
    seen = set()
    stack = [(x, y) for (x, y) in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))
             if rgb[y][x] == WHITE]
    while stack:
        x, y = stack.pop()
        if (x, y) in seen:
            continue
        seen.add((x, y))
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < w and 0 <= ny < h and rgb[ny][nx] == WHITE and (nx, ny) not in seen:
                stack.append((nx, ny))
    return seen


def check_lamps():
    on = check_bmp_layout("lamp_on.bmp", LAMP_WIDTH, LAMP_HEIGHT, 8, 2496, LAMP_PPM, 256, 3560)
    off = check_bmp_layout("lamp_off.bmp", LAMP_WIDTH, LAMP_HEIGHT, 4, 1344, LAMP_PPM, 16, 1448)
    if not (on and off):
        return
    # The unlit lamp: the sixteen greys in their order, every one of them used.
    check(off["palette"] == LAMP_GREYS, "lamp_off.bmp: colour table is not the lamp's 16 greys")
    off_used = {i for row in off["rows"] for i in row}
    check(off_used == set(range(16)), "lamp_off.bmp: uses %d of its 16 greys" % len(off_used))
    # The lit lamp: 135 entries used, each a different colour, with the face's yellows.
    on_used = {i for row in on["rows"] for i in row}
    check(len(on_used) == LAMP_LIT_ENTRIES, "lamp_on.bmp: uses %d colour table entries, want %d"
          % (len(on_used), LAMP_LIT_ENTRIES))
    used_colours = {on["palette"][i] for i in on_used}
    check(len(used_colours) == len(on_used), "lamp_on.bmp: two used entries hold one colour")
    for y in LIT_YELLOWS:
        check(y in used_colours, "lamp_on.bmp: the face lacks the yellow %s" % (y,))
    check(WHITE in used_colours, "lamp_on.bmp: no white")

    on_rgb, off_rgb = colours(on), colours(off)
    for name, rgb in (("lamp_on.bmp", on_rgb), ("lamp_off.bmp", off_rgb)):
        corners = corner_white(rgb)
        check(len(corners) == LAMP_CORNER_PIXELS, "%s: %d white corner pixels, want %d"
              % (name, len(corners), LAMP_CORNER_PIXELS))
        # The disc touches all four edges of the frame.
        h, w = len(rgb), len(rgb[0])
        edges = {"top": [(x, 0) for x in range(w)], "bottom": [(x, h - 1) for x in range(w)],
                 "left": [(0, y) for y in range(h)], "right": [(w - 1, y) for y in range(h)]}
        for edge, pixels in edges.items():
            check(any(p not in corners for p in pixels),
                  "%s: the disc does not reach the %s edge" % (name, edge))
    on_corners, off_corners = corner_white(on_rgb), corner_white(off_rgb)
    check(on_corners == off_corners, "lamp: the white corners differ between lit and unlit")
    # Lit and unlit differ only in the face: nothing that differs lies near the corners.
    near_edge = set()
    for (x, y) in off_corners:
        for dy in range(-4, 5):
            for dx in range(-4, 5):
                near_edge.add((x + dx, y + dy))
    differ = [(x, y) for y in range(LAMP_HEIGHT) for x in range(LAMP_WIDTH)
              if on_rgb[y][x] != off_rgb[y][x]]
    check(differ, "lamp: lit and unlit are the same picture")
    check(not any(p in near_edge for p in differ),
          "lamp: the rim differs between lit and unlit")
    # The face colours: yellow only in the lit lamp's face, the unlit face dark left, light right.
    centre = on_rgb[24][26]
    check(centre[2] < centre[0] - 40, "lamp_on.bmp: the face centre is not yellow")
    row = off_rgb[24]
    check(sum(row[10]) < sum(row[25]) < sum(row[41]),
          "lamp_off.bmp: the face does not lighten from left to right")


def check_signs():
    tables = set()
    pictures = {}
    for ch in SIGN_CHARS:
        name = sign_file(ch)
        ppm = DIGIT_PPM if ch in DIGITS else LETTER_PPM
        bmp = check_bmp_layout(name, SIGN_SIZE, SIGN_SIZE, 8, 2600, ppm, 256, 3664)
        if not bmp:
            continue
        tables.add(bytes(bmp["dib"][40:40 + 1024]))
        check(bmp["palette"] == GREY_RAMP,
              "%s: colour table is not the grey ramp" % name)
        rows = bmp["rows"]
        pictures[ch] = tuple(tuple(r) for r in rows)
        check(all(v == 255 for v in rows[-1]), "%s: the bottom row is not white" % name)
        check(all(r[0] == 255 and r[1] == 255 and r[-1] == 255 and r[-2] == 255 for r in rows),
              "%s: the drawing touches the left or right edge" % name)
        ink = [(x, y) for y in range(SIGN_SIZE) for x in range(SIGN_SIZE) if rows[y][x] < 160]
        if not check(ink, "%s: nothing drawn" % name):
            continue
        check(min(v for r in rows for v in r) < 40, "%s: no black line" % name)
        greys = {v for r in rows for v in r if 30 < v < 225}
        check(len(greys) >= 20, "%s: lines are not smoothed with greys" % name)
        check(len(ink) < 0.45 * 2500, "%s: more ink than ground" % name)
        xs = [p[0] for p in ink]
        ys = [p[1] for p in ink]
        width, height = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
        check(abs(cx - 24.5) <= 5, "%s: drawing not centred across (centre %.1f)" % (name, cx))
        check(abs(cy - 24.5) <= 6, "%s: drawing not centred up and down (centre %.1f)"
              % (name, cy))
        if ch in SIDEWAYS:
            check(40 <= width <= 47 and 20 <= height <= 25,
                  "%s: a sideways hand should be 40-47 wide and 20-25 high, is %d x %d"
                  % (name, width, height))
        else:
            check(34 <= height <= 47, "%s: an upright hand should be 34-47 high, is %d"
                  % (name, height))
    check(len(tables) == 1, "signs: the colour tables differ")
    seen = {}
    for ch, pic in pictures.items():
        check(pic not in seen, "signs: %s and %s are the same picture" % (seen.get(pic), ch))
        seen.setdefault(pic, ch)


# -- icon ----------------------------------------------------------------------------------------

def check_icon():
    path = os.path.join(RES, ICON_FILE)
    if not check(os.path.isfile(path), "%s: missing" % ICON_FILE):
        return
    ico = artio.read_ico(path)
    check(ico["header"] == (0, 1, 2), "norvale.ico: header %s, want (0, 1, 2)" % (ico["header"],))
    if len(ico["entries"]) != 2:
        return
    check(ico["length"] == 6 + 32 + 744 + 296, "norvale.ico: %d bytes" % ico["length"])
    offset = 6 + 32
    # Stored sizes of each image: all of it, the colour image with the mask, each alone.
    layouts = {32: (744, 640, 512, 128), 16: (296, 192, 128, 64)}
    for entry, image, size in zip(ico["entries"], ico["images"], ICON_SIZES):
        total, size_image, colour_len, mask_len = layouts[size]
        allowed = needed = ICON_COLOURS[size]
        label = "norvale.ico %dx%d" % (size, size)
        check(entry == (size, size, 16, 0, 1, 4, total, offset),
              "%s: directory entry %s" % (label, entry))
        offset += total
        check(len(image["blob"]) == total, "%s: image is %d bytes" % (label, len(image["blob"])))
        check(image["info"] == (40, size, size * 2, 1, 4, 0, size_image, 0, 0, 0, 0),
              "%s: header %s" % (label, image["info"]))
        check(image["palette"] == VGA, "%s: colour table is not the VGA palette" % label)
        check(all(r == 0 for r in image["palette_reserved"]),
              "%s: a colour table entry has a non-zero reserved byte" % label)
        check(image["colour_len"] == colour_len and image["mask_len"] == mask_len,
              "%s: colour %d and mask %d bytes" % (label, image["colour_len"], image["mask_len"]))
        rows, mask = image["rows"], image["mask"]
        transparent = [(x, y) for y in range(size) for x in range(size) if mask[y][x]]
        check(all(rows[y][x] == 0 for (x, y) in transparent),
              "%s: a transparent pixel has a colour other than 0" % label)
        check(all(mask[y][x] for (x, y) in ((0, 0), (size - 1, 0), (0, size - 1))),
              "%s: the corners are not transparent" % label)
        opaque = {rows[y][x] for y in range(size) for x in range(size) if not mask[y][x]}
        check(opaque <= allowed, "%s: uses colours %s" % (label, sorted(opaque - allowed)))
        check(needed <= opaque, "%s: lacks colours %s" % (label, sorted(needed - opaque)))
        check(size * size // 5 < len(transparent) < size * size * 4 // 5,
              "%s: %d transparent pixels" % (label, len(transparent)))
        # Mask bits beyond the width (the 16-pixel rows' padding) are zero.
        stride = artio.row_bytes(size, 1)
        maskdata = image["blob"][40 + 64 + colour_len:]
        pad = all(maskdata[r * stride + size // 8:(r + 1) * stride] == b"\0" * (stride - size // 8)
                  for r in range(size))
        check(pad, "%s: mask row padding is not zero" % label)
        # Where the letters sit: blue at the top, red lower left, light grey lower right.
        def where(indices):
            return [(x, y) for y in range(size) for x in range(size) if rows[y][x] in indices]
        blue, red, grey = where((DARK_BLUE, BLUE)), where((DARK_RED, RED)), where((LIGHT_GREY,))
        # Each letter's fill: bright throughout in the large image; in the small one dark with
        # a few bright pixels lighting it.
        for letter, dark, bright in ICON_LETTERS:
            n_dark = sum(row.count(dark) for row in rows)
            n_bright = sum(row.count(bright) for row in rows)
            if ICON_DARK_LETTERS[size]:
                check(0 < n_bright and 2 * n_bright < n_dark,
                      "%s: the %s has %d dark and %d bright pixels, want mostly dark with a few "
                      "bright" % (label, letter, n_dark, n_bright))
            else:
                check(n_dark == 0 and n_bright > 20,
                      "%s: the %s has %d dark and %d bright pixels, want all bright"
                      % (label, letter, n_dark, n_bright))
        if blue and red and grey:
            mean = lambda pts, k: sum(p[k] for p in pts) / len(pts)  # noqa: E731
            check(mean(blue, 1) < mean(red, 1) and mean(blue, 1) < mean(grey, 1),
                  "%s: the B is not above the A and the C" % label)
            check(mean(red, 0) < mean(blue, 0) < mean(grey, 0) and mean(blue, 0) >= size / 2 - 1,
                  "%s: the letters are not A left, B right of centre, C right" % label)


def main():
    check_lamps()
    check_signs()
    check_icon()
    for f in failures:
        print("FAIL", f)
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all pictures check out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
