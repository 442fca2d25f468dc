"""The indicator lamp, lit and unlit, drawn from a few shapes.

The lamp is a disc 50 wide and 48 high. From the outside in: a light-grey rim that is widest at
the top left and vanishes at the right and bottom (the rim and the dark ring are two ellipses
that touch at the lower right), a near-black ring, a bevel that turns mid-grey in the upper
right and lower left, and the face. Both pictures share everything outside the face: the rim
pixels are quantised to the unlit lamp's sixteen greys, so the lit lamp carries the same values.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artdefs import (LAMP_CORNER_PIXELS as CORNER_PIXELS, LAMP_GREYS as GREYS,  # noqa: E402
                     LAMP_HEIGHT as H, LAMP_LIT_ENTRIES as LIT_ENTRIES, LAMP_WIDTH as W, WHITE,
                     YELLOW, YELLOW_DARK, YELLOW_LIGHT, YELLOW_TOP)

SS = 8                      # supersamples per pixel side

# Outer outline of the lamp; the corner search below settles its exact size.
OUTER_CX, OUTER_CY = 25.0, 24.0
# The dark ring's ellipse is shifted toward the lower right by this much and shrunk by the same,
# so it touches the outer outline there and leaves twice this much rim at the top and left.
RIM_SHIFT_X, RIM_SHIFT_Y = 1.35, 1.25
RING_WIDTH = 2.6
FACE_CX, FACE_CY, FACE_RX, FACE_RY = 25.4, 24.3, 18.2, 17.6


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def smooth(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def nearest(colour, table):
    best = None
    for i, c in enumerate(table):
        d = sum((a - b) ** 2 for a, b in zip(colour, c))
        if best is None or d < best[0]:
            best = (d, i)
    return best[1]


def outer_coverage(rx, ry, cx):
    """Fraction of each pixel inside the outer ellipse."""
    cov = []
    for py in range(H):
        row = []
        for px in range(W):
            n = 0
            for sy in range(SS):
                y = py + (sy + 0.5) / SS
                dy = (y - OUTER_CY) / ry
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    dx = (x - cx) / rx
                    if dx * dx + dy * dy <= 1.0:
                        n += 1
            row.append(n / (SS * SS))
        cov.append(row)
    return cov


def find_disc():
    """Searches the outline's size, a tiny sideways shift and the coverage at which a pixel
    counts as part of the disc, for the one that leaves exactly CORNER_PIXELS white corners
    while still touching all four edges."""
    best = None
    for drx in (0.0, 0.1, 0.2, 0.3):
        for dcx in (0.0, 0.03, -0.03, 0.06):
            rx, ry = 25.0 + drx, 24.0 + drx
            cov = outer_coverage(rx, ry, OUTER_CX + dcx)
            for t in [i / 64 for i in range(1, 64)]:
                inside = [[c >= t for c in row] for row in cov]
                outside = sum(1 for row in inside for v in row if not v)
                touches = any(inside[0]) and any(inside[H - 1]) and \
                    any(r[0] for r in inside) and any(r[W - 1] for r in inside)
                if outside == CORNER_PIXELS and touches:
                    score = drx + abs(dcx) * 3 + abs(t - 0.35)
                    if best is None or score < best[0]:
                        best = (score, rx, ry, OUTER_CX + dcx, t, inside)
    if best is None:
        raise SystemExit("lamp: no outline leaves %d corner pixels" % CORNER_PIXELS)
    return best[1:]


def bevel_weight(x, y):
    """1 in the upper right and lower left of the lamp, 0 a quarter turn away."""
    ang = math.atan2(y - 24.5, x - 25.5)  # screen angle, y down
    return max(0.0, math.cos(2 * (ang + math.pi / 4))) ** 1.5


def rim_colour(x, y, rx, ry, cx):
    """Colour of the parts outside the face at a sample point, or None inside the face."""
    fx, fy = (x - FACE_CX) / FACE_RX, (y - FACE_CY) / FACE_RY
    w = bevel_weight(x, y)
    face_r = math.hypot(fx, fy)
    if face_r <= 1.0 - 0.12 * w:
        return None
    # Position within the dark ring's ellipse.
    dcx, dcy = cx + RIM_SHIFT_X, OUTER_CY + RIM_SHIFT_Y
    drx, dry = rx - RIM_SHIFT_X, ry - RIM_SHIFT_Y
    rd = math.hypot((x - dcx) / drx, (y - dcy) / dry)
    dist_in = (1.0 - rd) * (drx + dry) / 2          # pixels inside the ring's outer edge
    if dist_in < 0:
        # The rim: light grey, a shade darker toward the ring.
        ro = math.hypot((x - cx) / rx, (y - OUTER_CY) / ry)
        out = (1.0 - ro) * (rx + ry) / 2
        t = smooth(0.0, 2.5, out + (-dist_in))
        return mix((226, 228, 228), (190, 194, 193), t * 0.7)
    ring = RING_WIDTH * (1.0 - 0.55 * w)
    if dist_in < ring:
        return mix((20, 24, 24), (52, 54, 54), smooth(0, ring, dist_in) * 0.5)
    # The bevel between ring and face: dark, turning mid-grey where the light catches it.
    t = smooth(ring, ring + 6.0, dist_in)
    dark = (40, 42, 42)
    mid = mix((118, 123, 123), (168, 173, 171), t)
    return mix(dark, mid, min(1.0, w * 1.4))


def lit_face_colour(x, y):
    fx, fy = (x - FACE_CX) / FACE_RX, (y - FACE_CY) / FACE_RY
    r = math.hypot(fx, fy)
    c = YELLOW_LIGHT
    # Plain yellow away from the light, darker still at the left edge.
    c = mix(c, YELLOW, smooth(-0.1, -0.45, fx) * 0.9 + smooth(0.5, 0.95, r) * 0.4)
    c = mix(c, YELLOW_DARK, smooth(-0.55, -0.9, fx) * smooth(-0.6, 0.2, fy))
    # The near-white band along the upper edge of the face.
    top = smooth(-0.45, -0.8, fy) * smooth(0.72, 0.9, r)
    c = mix(c, YELLOW_TOP, top)
    c = mix(c, mix(YELLOW_LIGHT, YELLOW_TOP, 0.4), smooth(-0.2, -0.7, fy) * (1 - top) * 0.5)
    # The glow above and left of the centre.
    g = math.hypot(x - 22.5, y - 22.5)
    c = mix(c, WHITE, 1.0 - smooth(0.6, 2.6, g))
    return c


def unlit_face_index(x, y):
    """Chevron bands pointing right, dark at the left, near white at the right."""
    fx, fy = (x - FACE_CX) / FACE_RX, (y - FACE_CY) / FACE_RY
    s = (fx + 1.0) / 2.0 + 0.32 * (1.0 - abs(fy)) - 0.16     # 0 at left .. 1 at right
    level = 1 + int(max(0.0, min(0.999, s)) * 12)             # greys 1 .. 12
    return min(12, level)


def render():
    rx, ry, cx, thresh, inside = find_disc()
    face_on = [[None] * W for _ in range(H)]
    off = [[15] * W for _ in range(H)]
    on = [[WHITE] * W for _ in range(H)]
    protected = set()
    for py in range(H):
        for px in range(W):
            if not inside[py][px]:
                continue
            rim_sum = [0.0, 0.0, 0.0]
            rim_n = 0
            face_on_sum = [0.0, 0.0, 0.0]
            face_off_sum = [0.0, 0.0, 0.0]
            face_n = 0
            out_n = 0
            for sy in range(SS):
                y = py + (sy + 0.5) / SS
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    if ((x - cx) / rx) ** 2 + ((y - OUTER_CY) / ry) ** 2 > 1.0:
                        out_n += 1
                        continue
                    c = rim_colour(x, y, rx, ry, cx)
                    if c is None:
                        face_n += 1
                        for k, v in enumerate(lit_face_colour(x, y)):
                            face_on_sum[k] += v
                        for k, v in enumerate(GREYS[unlit_face_index(x, y)]):
                            face_off_sum[k] += v
                    else:
                        rim_n += 1
                        for k in range(3):
                            rim_sum[k] += c[k]
            total = SS * SS
            # The edge of the disc fades into the white ground.
            base = [out_n * 255.0] * 3
            rim_part = [base[k] + rim_sum[k] for k in range(3)]
            if face_n == 0:
                colour = tuple(v / total for v in rim_part)
                idx = nearest(colour, GREYS[:15])
                off[py][px] = idx
                on[py][px] = GREYS[idx]
                protected.add(GREYS[idx])
            else:
                c_off = tuple((rim_part[k] + face_off_sum[k]) / total for k in range(3))
                c_on = tuple((rim_part[k] + face_on_sum[k]) / total for k in range(3))
                off[py][px] = nearest(c_off, GREYS[:15])
                on[py][px] = tuple(int(round(v)) for v in c_on)
                face_on[py][px] = True
    on_rows, on_palette = quantise_lit(on, protected)
    return on_rows, on_palette, off, GREYS


def quantise_lit(pixels, protected):
    """Reduces the lit picture to exactly LIT_ENTRIES colours: the least used colour is merged
    into its nearest neighbour, again and again. The white and the rim's greys are never merged,
    so the corners and the rim stay exactly as in the unlit lamp."""
    counts = {}
    for row in pixels:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    keep = set(protected) | {WHITE, YELLOW, YELLOW_LIGHT, YELLOW_DARK, YELLOW_TOP}
    if len(counts) < LIT_ENTRIES:
        raise SystemExit("lamp: only %d colours before merging" % len(counts))
    remap = {c: c for c in counts}
    while len(counts) > LIT_ENTRIES:
        victim = min((c for c in counts if c not in keep), key=lambda c: (counts[c], c))
        target = min((c for c in counts if c != victim and c != WHITE),
                     key=lambda c: (sum((a - b) ** 2 for a, b in zip(c, victim)), c))
        counts[target] += counts.pop(victim)
        for k, v in remap.items():
            if v == victim:
                remap[k] = target
    colours = sorted(counts, key=lambda c: (c != WHITE, sum(c), c))
    palette = colours + [(0, 0, 0)] * (256 - len(colours))
    index = {c: i for i, c in enumerate(colours)}
    rows = [[index[remap[c]] for c in row] for row in pixels]
    return rows, palette
