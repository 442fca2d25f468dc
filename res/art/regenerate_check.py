"""Regenerates pictures from their sources into a temporary folder and compares them byte for
byte with the committed ones:

    python3 res/art/regenerate_check.py [--only lamps,signs,icon]

Exits 0 when every regenerated file equals the committed one, 1 when one differs, and 77 (the
code ctest reads as "skipped") when nothing differs but a builder could not run because its
tool is missing. A tool whose installed version is not the one in versions.txt is named, since
a different version may rasterise differently.
"""

import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import arttools  # noqa: E402
import build_art  # noqa: E402
from artdefs import RES  # noqa: E402

SKIPPED = 77


def differing_bytes(a, b):
    return sum(x != y for x, y in zip(a, b)) + abs(len(a) - len(b))


def compare(out, written):
    """The regenerated files that differ from the committed ones, with a word on how."""
    differ = []
    for name in written:
        with open(os.path.join(out, name), "rb") as f:
            fresh = f.read()
        committed_path = os.path.join(RES, name)
        if not os.path.isfile(committed_path):
            differ.append("%s: not committed" % name)
            continue
        with open(committed_path, "rb") as f:
            committed = f.read()
        if fresh != committed:
            differ.append("%s: %d of %d bytes differ" % (name, differing_bytes(fresh, committed),
                                                        len(committed)))
    return differ


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", metavar="NAMES", default="",
                    help="comma-separated builders: lamps, signs, icon (default: all)")
    args = ap.parse_args()
    builders = build_art.select(args.only)
    with tempfile.TemporaryDirectory(prefix="norvale-art-") as out:
        written, skipped = build_art.run(builders, out)
        differ = compare(out, written)
    used = sorted({t for b in builders if b[0] not in dict(skipped) for t in b[1]})
    notes = arttools.version_notes(used)
    for line in differ:
        print("DIFFERS", line)
    for note in notes:
        print(note)
    if differ:
        print("%d of %d regenerated files differ from the committed ones" %
              (len(differ), len(written)))
        return 1
    if written:
        print("%d regenerated files equal the committed ones" % len(written))
    for name, missing in skipped:
        print("SKIPPED %s: %s" % (name, "; ".join(arttools.missing_message(t) for t in missing)))
    return SKIPPED if skipped else 0


if __name__ == "__main__":
    sys.exit(main())
