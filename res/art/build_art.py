"""Regenerates the committed pictures from their sources:

    python3 res/art/build_art.py [--only lamps,signs,icon] [--all] [--out DIR]

writes res/bitmaps/lamp_on.bmp and lamp_off.bmp (lamp.py), res/bitmaps/sign_*.bmp (signs.py,
drawn with handkit.py and rasterised by rsvg-convert) and res/norvale.ico (the pixel maps in
res/art/icon/). A builder whose tool is missing is skipped, and said so; --all makes a missing
tool an error before anything is written. --out DIR writes DIR/bitmaps/*.bmp and DIR/norvale.ico
instead. --svg DIR keeps each sign's SVG for inspection; --record-versions writes the versions
of the tools used into versions.txt.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artio  # noqa: E402
import arttools  # noqa: E402
import handkit  # noqa: E402
import lamp  # noqa: E402
import signs  # noqa: E402
from artdefs import (DIGIT_PPM, GREY_RAMP, ICON_FILE, ICON_SIZES, LAMP_PPM, LETTER_PPM,  # noqa: E402
                     RES, SIGN_CHARS, VGA, icon_map_path, sign_file)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def build_lamps(out, svg_dir=None):
    on_rows, on_palette, off_rows, off_palette = lamp.render()
    bitmaps = os.path.join(out, "bitmaps")
    write(os.path.join(bitmaps, "lamp_on.bmp"),
          artio.bmp_file(artio.packed_dib(on_rows, 8, on_palette, LAMP_PPM)))
    write(os.path.join(bitmaps, "lamp_off.bmp"),
          artio.bmp_file(artio.packed_dib(off_rows, 4, off_palette, LAMP_PPM)))
    return ["bitmaps/lamp_on.bmp", "bitmaps/lamp_off.bmp"]


def build_signs(out, svg_dir=None):
    written = []
    for char in SIGN_CHARS:
        pic = signs.draw(char)
        if svg_dir:
            with open(os.path.join(svg_dir, "sign_%s.svg" % char.lower()), "w") as f:
                f.write(pic.svg())
        rows = handkit.rasterise(pic.svg())
        # The bottom row stays ground, whatever the drawing does near it.
        rows[-1] = [255] * len(rows[-1])
        ppm = DIGIT_PPM if char.isdigit() else LETTER_PPM
        name = os.path.join("bitmaps", sign_file(char))
        write(os.path.join(out, name), artio.bmp_file(artio.packed_dib(rows, 8, GREY_RAMP, ppm)))
        written.append(name)
    return written


def read_icon_map(size):
    """A pixel map: one character per pixel, a hex digit for a VGA index, '.' transparent."""
    path = icon_map_path(size)
    with open(path) as f:
        lines = [ln.rstrip("\n") for ln in f if ln.strip()]
    if len(lines) != size or any(len(ln) != size for ln in lines):
        raise SystemExit("%s: expected %d lines of %d pixels" % (path, size, size))
    rows = [[0 if ch == "." else int(ch, 16) for ch in ln] for ln in lines]
    mask = [[1 if ch == "." else 0 for ch in ln] for ln in lines]
    return rows, mask


def build_icon(out, svg_dir=None):
    images = []
    for size in ICON_SIZES:
        rows, mask = read_icon_map(size)
        images.append((size, size, artio.icon_image(rows, mask, VGA)))
    write(os.path.join(out, ICON_FILE), artio.ico_file(images))
    return [ICON_FILE]


# name, the outside tools it runs, the function; each returns the files it wrote, relative to
# the output folder.
BUILDERS = [("lamps", ["python3"], build_lamps),
            ("signs", ["python3", "rsvg-convert"], build_signs),
            ("icon", ["python3"], build_icon)]


def select(only):
    """The builders named in `only` (a comma-separated list; all when empty)."""
    names = [b[0] for b in BUILDERS]
    wanted = [n for n in only.split(",") if n] if only else names
    unknown = [n for n in wanted if n not in names]
    if unknown:
        raise SystemExit("unknown builder %s; the builders are %s"
                         % (", ".join(unknown), ", ".join(names)))
    return [b for b in BUILDERS if b[0] in wanted]


def missing_tools(builder):
    return [t for t in builder[1] if not arttools.present(t)]


def run(builders, out, svg_dir=None):
    """Runs the builders; returns (files written, [(builder, missing tools)] skipped)."""
    os.makedirs(os.path.join(out, "bitmaps"), exist_ok=True)
    if svg_dir:
        os.makedirs(svg_dir, exist_ok=True)
    written, skipped = [], []
    for builder in builders:
        missing = missing_tools(builder)
        if missing:
            skipped.append((builder[0], missing))
            continue
        written += builder[2](out, svg_dir)
    return written, skipped


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", metavar="NAMES", default="",
                    help="comma-separated builders to run: lamps, signs, icon")
    ap.add_argument("--all", action="store_true",
                    help="fail before writing anything when a builder's tool is missing")
    ap.add_argument("--out", metavar="DIR", default=RES,
                    help="write DIR/bitmaps/*.bmp and DIR/norvale.ico (default: res/)")
    ap.add_argument("--svg", metavar="DIR", help="also write each sign's SVG into DIR")
    ap.add_argument("--record-versions", action="store_true",
                    help="write the versions of the tools used into versions.txt")
    args = ap.parse_args()
    builders = select(args.only)
    if args.all:
        lacking = ["%s: %s" % (b[0], arttools.missing_message(t))
                   for b in builders for t in missing_tools(b)]
        if lacking:
            raise SystemExit("cannot build every picture, nothing written:\n  " +
                             "\n  ".join(lacking))
    written, skipped = run(builders, args.out, args.svg)
    for name, missing in skipped:
        print("skipped %s: %s" % (name, "; ".join(arttools.missing_message(t) for t in missing)),
              file=sys.stderr)
    used = sorted({t for b in builders if b[0] not in dict(skipped) for t in b[1]})
    for note in arttools.version_notes(used):
        print(note, file=sys.stderr)
    if args.record_versions:
        arttools.record_versions(used)
    print("wrote %d files into %s" % (len(written), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
