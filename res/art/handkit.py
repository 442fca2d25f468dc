"""A small drawing kit for the hand signs: pictures are built from parts (the wrist, the palm,
fingers as outlined tubes, curled fingers, the thumb), written out as SVG and rasterised by
rsvg-convert at 50 x 50 with anti-aliasing.

Parts are painted in order, later parts over earlier ones, each with a white inside, so a part
in front hides the lines behind it. A finger is a tube: a black stroke of the finger's width
with a white stroke a line narrower on top, which gives an outline with a rounded tip. Where a
finger grows out of the palm, `join` paints a short white stroke across the palm's edge so the
finger's sides run into the palm's outline without a line across the finger.
"""

import math
import os
import subprocess
import tempfile

import artio
from artdefs import SIGN_SIZE as SIZE

LW = 1.2          # the ordinary line
FW = 5.2          # width of a finger, outside to outside


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pt(p):
    return "%s %s" % (fmt(p[0]), fmt(p[1]))


def polyline(pts, closed=False):
    d = "M " + pt(pts[0]) + "".join(" L " + pt(p) for p in pts[1:])
    return d + (" Z" if closed else "")


def smooth(pts, closed=False, tension=1.0):
    """A smooth path through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(pts)
    if n < 3:
        return polyline(pts, closed)
    d = "M " + pt(pts[0])
    count = n if closed else n - 1
    for i in range(count):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        d += " C %s %s %s" % (pt(c1), pt(c2), pt(p2))
    return d + (" Z" if closed else "")


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy) or 1.0
    return dx / n, dy / n


def polar(p, angle_deg, length):
    """The point `length` away from p; angle 0 points up, positive turns clockwise."""
    a = math.radians(angle_deg)
    return (p[0] + math.sin(a) * length, p[1] - math.cos(a) * length)


class Pic:
    """One sign picture, painted back to front."""

    def __init__(self):
        self.items = []
        self.shift = (0.0, 0.0)     # moves the finished drawing, to centre it in the frame

    # -- primitives ---------------------------------------------------------------------------
    def shape(self, d, lw=LW):
        """A closed part: white inside, black outline."""
        self.items.append('<path d="%s" fill="#fff" stroke="#000" stroke-width="%s" '
                          'stroke-linejoin="round"/>' % (d, fmt(lw)))

    def fill(self, d):
        """White paint only, to cover what lies behind."""
        self.items.append('<path d="%s" fill="#fff" stroke="none"/>' % d)

    def line(self, d, lw=LW, cap="round"):
        self.items.append('<path d="%s" fill="none" stroke="#000" stroke-width="%s" '
                          'stroke-linecap="%s" stroke-linejoin="round"/>' % (d, fmt(lw), cap))

    def erase(self, d, w, cap="butt"):
        self.items.append('<path d="%s" fill="none" stroke="#fff" stroke-width="%s" '
                          'stroke-linecap="%s" stroke-linejoin="round"/>' % (d, fmt(w), cap))

    def dot(self, p, r):
        self.items.append('<circle cx="%s" cy="%s" r="%s" fill="#000"/>' % (fmt(p[0]), fmt(p[1]),
                                                                           fmt(r)))

    def solid(self, d):
        self.items.append('<path d="%s" fill="#000" stroke="#000" stroke-width="0.4" '
                          'stroke-linejoin="round"/>' % d)

    # -- parts --------------------------------------------------------------------------------
    def tube(self, pts, w=FW, lw=LW, curve=True):
        """A finger or thumb along the centre line `pts` (base first), rounded at both ends."""
        d = smooth(pts) if curve and len(pts) > 2 else polyline(pts)
        self.items.append('<path d="%s" fill="none" stroke="#000" stroke-width="%s" '
                          'stroke-linecap="round" stroke-linejoin="round"/>' % (d, fmt(w)))
        self.items.append('<path d="%s" fill="none" stroke="#fff" stroke-width="%s" '
                          'stroke-linecap="round" stroke-linejoin="round"/>'
                          % (d, fmt(w - 2 * lw)))

    def finger(self, base, angle, length, w=FW, joints=False, bend=0.0):
        """A straight (or gently bent) finger from `base`, pointing at `angle` degrees.
        With `joints`, short cross lines mark the two finger joints."""
        tip = polar(base, angle + bend, length)
        mid = polar(base, angle + bend * 0.4, length * 0.5)
        pts = [base, mid, tip] if bend else [base, tip]
        self.tube(pts, w)
        if joints:
            for t in (0.42, 0.72):
                self.cross(base, angle + bend * t, length * t, w)
        return tip

    def cross(self, base, angle, dist, w=FW, frac=0.5):
        """A short line across a finger at `dist` along it, a joint crease."""
        c = polar(base, angle, dist)
        half = (w - 2 * LW) * frac / 2
        a = polar(c, angle - 90, half)
        b = polar(c, angle + 90, half)
        self.line(polyline([a, b]), lw=0.9)

    def join(self, base, angle, w=FW, depth=2.2):
        """Opens a finger into the part drawn over its base: white across the outline there."""
        a = polar(base, angle, -depth)
        b = polar(base, angle, depth)
        self.erase(polyline([a, b]), w - 2 * LW - 0.5)

    def wrist(self, left_top, right_top, down=(0.0, 1.0), length=None, bottom=48.2):
        """Two parallel lines leaving the hand; they stop short of the bottom row. Upright and
        level wrists sit on pixel centres so their lines stay crisp."""
        dx, dy = down
        if dx == 0:
            left_top = (math.floor(left_top[0]) + 0.5, left_top[1])
            right_top = (math.floor(right_top[0]) + 0.5, right_top[1])
        elif dy == 0:
            left_top = (left_top[0], math.floor(left_top[1]) + 0.5)
            right_top = (right_top[0], math.floor(right_top[1]) + 0.5)
        if length is None:
            length = (bottom - max(left_top[1], right_top[1])) / dy
        lb = (left_top[0] + dx * length, left_top[1] + dy * length)
        rb = (right_top[0] + dx * length, right_top[1] + dy * length)
        self.fill(polyline([left_top, lb, rb, right_top], closed=True))
        self.line(polyline([left_top, lb]), cap="butt")
        self.line(polyline([right_top, rb]), cap="butt")
        self._wrist = (left_top, right_top, down)

    def join_wrist(self, depth=6.5):
        """Opens the wrist into the hand drawn over its end."""
        (lx, ly), (rx, ry), (dx, dy) = self._wrist
        c = ((lx + rx) / 2, (ly + ry) / 2)
        width = math.hypot(rx - lx, ry - ly)
        a = (c[0] - dx * depth, c[1] - dy * depth)
        b = (c[0] + dx * depth, c[1] + dy * depth)
        self.erase(polyline([a, b]), width - LW * 0.7)

    # -- output -------------------------------------------------------------------------------
    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<rect width="%d" height="%d" fill="#fff"/>\n'
                '<g transform="translate(%s %s)">\n%s\n</g>\n</svg>\n'
                % (SIZE, SIZE, SIZE, SIZE, SIZE, SIZE, fmt(self.shift[0]), fmt(self.shift[1]),
                   "\n".join(self.items)))


def rasterise(svg_text, scale=1):
    """Renders SVG text with rsvg-convert; returns rows of grey levels 0..255."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "sign.svg")
        out = os.path.join(tmp, "sign.png")
        with open(src, "w") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "-w", str(SIZE * scale), "-h", str(SIZE * scale),
                        "-b", "white", "-o", out, src], check=True)
        rows = artio.read_png(out)
    grey = []
    for row in rows:
        line = []
        for r, g, b, a in row:
            v = (r * 299 + g * 587 + b * 114) / 1000.0
            v = v * a / 255.0 + 255.0 * (1 - a / 255.0)
            line.append(max(0, min(255, int(round(v)))))
        grey.append(line)
    return grey
