"""The 36 hand signs, one drawing function per character, composed from the parts in handkit.

Coordinates are pixels of the 50 x 50 picture, y downward. The upright front-facing hand (B, E,
K, U, V, W and the digits) is a right hand with its palm toward the viewer, so the thumb is at
the viewer's right and the index finger is the rightmost finger. The digits mark the finger
joints with short cross lines; the letters are plain outlines.
"""

from handkit import FW, LW, Pic, lerp, polar, polyline, smooth

# The front-facing hand: where each finger leaves the palm, its lean and its length.
BASE_Y = 24.6
FINGER_X = {"little": 18.5, "ring": 22.5, "middle": 26.5, "index": 30.5}
UPRIGHT = {"little": 0.0, "ring": 0.0, "middle": 0.0, "index": 0.0}
SPREAD = {"little": -17.0, "ring": -6.0, "middle": 4.0, "index": 14.0}
LENGTH = {"little": 11.5, "ring": 14.5, "middle": 15.8, "index": 14.2}
ORDER = ("little", "ring", "middle", "index")


def palm_outline(top=23.6, heel=40.6, left=16.5, right=32.5):
    """The palm of the front-facing hand, from the knuckles to the heel."""
    return smooth([
        (left, top), (left - 0.3, top + 6.0), (left + 0.5, top + 12.5),
        (left + 3.4, heel - 0.6), (25.0, heel), (right - 2.0, heel - 1.0),
        (right + 1.2, top + 10.5), (right + 0.3, top + 3.0), (right, top),
        (25.0, top - 0.4)], closed=True)


def front_hand(pic, raised, angles=UPRIGHT, joints=False, palm=None):
    """Wrist, the raised fingers and the palm of the front-facing hand; returns the fingertips.
    Folded fingers are added afterwards over the palm."""
    pic.wrist((20.4, 38.8), (29.6, 38.6))
    tips = {}
    for name in ORDER:
        if name in raised:
            base = (FINGER_X[name], BASE_Y)
            tips[name] = pic.finger(base, angles[name], LENGTH[name], joints=joints)
    pic.shape(palm or palm_outline())
    for name in raised:
        pic.join((FINGER_X[name], BASE_Y), angles[name])
    pic.join_wrist()
    return tips


def finger_joints(pic, raised, angles=UPRIGHT):
    for name in raised:
        base = (FINGER_X[name], BASE_Y)
        for t in (0.42, 0.72):
            pic.cross(base, angles[name], LENGTH[name] * t)


def folded(pic, names, top=21.0, bottom=28.0):
    """Fingers bent into the palm, seen from the front: the backs of their middle joints."""
    for name in names:
        x = FINGER_X[name]
        pic.tube([(x, bottom), (x, top)])


def thumb_across(pic, y=30.0, left=19.0, joints=False):
    """The thumb folded over the palm from its root at the right."""
    pts = [(34.2, 37.0), (31.0, y + 1.2), (left, y)]
    pic.tube(pts, w=FW + 0.4)
    if joints:
        pic.cross((27.0, y + 0.6), -90, 0.0, FW + 0.4)
    return pts[-1]


def thumb_out(pic, angle=48.0, length=11.5, joints=False):
    """The thumb spread away from the palm to the viewer's right."""
    base = (32.2, 34.0)
    tip = pic.finger(base, angle, length, w=FW + 0.4, joints=False, bend=-8)
    if joints:
        pic.cross(base, angle - 4, length * 0.55, FW + 0.4)
    return tip


def fist_side(pic, box=(15.5, 19.0, 33.5, 39.5), tilt=0.0):
    """A closed hand seen from the side: a rounded block with the curled fingers drawn on it."""
    x0, y0, x1, y1 = box
    pts = [(x0 + 3, y0), (x1 - 3, y0 - 0.5), (x1, y0 + 4), (x1 + 0.5, y1 - 6),
           (x1 - 3, y1), (x0 + 4, y1), (x0, y1 - 5), (x0 - 0.5, y0 + 5)]
    pic.shape(smooth(pts, closed=True))
    return pts


def side_wrist(pic, x0=22.0, x1=31.0, top=37.0):
    pic.wrist((x0, top), (x1, top))


# -- the letters ---------------------------------------------------------------------------------

def sign_a(p):
    p.wrist((21.0, 37.0), (31.0, 37.0))
    p.shape(smooth([(18.0, 20.5), (27.0, 19.5), (33.0, 22.0), (34.0, 30.0), (31.5, 38.5),
                    (22.0, 39.5), (16.5, 35.0), (15.5, 26.0)], closed=True))
    p.join_wrist()
    # The curled fingers: their middle joints stacked along the front of the fist.
    for y in (24.0, 28.5, 33.0):
        p.line(smooth([(22.0, y - 1.5), (17.0, y - 0.8), (16.4, y + 1.8), (21.5, y + 3.0)]))
    p.tube([(23.5, 35.0), (23.8, 22.0), (23.6, 9.5)], w=FW + 0.6)


def sign_b(p):
    front_hand(p, ORDER)
    thumb_across(p, y=33.0, left=21.0)


def sign_c(p):
    side_wrist(p, 27.5, 36.5, 35.0)
    # Fingers arching over the opening, the thumb under it, both growing from the hand's edge.
    p.tube([(33.0, 18.0), (26.0, 11.0), (18.0, 10.5), (13.0, 14.5), (12.5, 19.5)], w=FW + 1.2)
    p.tube([(32.0, 33.0), (24.0, 34.0), (17.5, 31.5), (15.5, 28.5)], w=FW + 0.4)
    p.shape(smooth([(28.5, 13.5), (33.5, 13.0), (37.0, 19.0), (37.5, 28.0), (36.5, 36.0),
                    (28.5, 36.5), (27.5, 30.0), (29.5, 22.0)], closed=True))
    p.join_wrist()
    p.join((30.0, 14.2), -45, w=FW + 1.2, depth=2.6)
    p.join((28.2, 33.5), -95, w=FW + 0.4, depth=2.6)
    p.line(smooth([(26.5, 13.5), (20.0, 12.6), (15.5, 15.0)]), lw=0.9)


def sign_d(p):
    p.wrist((21.0, 38.5), (30.0, 38.5))
    p.tube([(24.5, 27.0), (22.2, 7.0)], w=FW)
    p.shape(smooth([(20.5, 24.0), (29.0, 23.0), (34.0, 26.5), (34.5, 33.0), (31.0, 40.0),
                    (20.5, 40.5), (16.0, 35.0), (16.5, 27.0)], closed=True))
    p.join((24.3, 24.0), -7)
    # The round opening left between the curled fingers and the thumb.
    p.shape(smooth([(20.5, 29.0), (25.0, 27.5), (28.0, 31.0), (25.0, 35.0), (20.5, 34.0),
                    (19.0, 31.0)], closed=True))
    p.line(smooth([(28.5, 27.0), (31.5, 30.0), (30.0, 35.0)]))


def sign_e(p):
    front_hand(p, (), palm=palm_outline(top=23.0))
    # Fingers bent at the middle joints: the first bones stand up, the rest fold down toward
    # the viewer, the nails resting on the thumb.
    for name in ORDER:
        x = FINGER_X[name]
        p.tube([(x, 27.5), (x, 13.5)])
        p.line(polyline([(x - 1.3, 19.0), (x + 1.3, 19.0)]), lw=0.9)
        p.line(smooth([(x - 1.3, 27.2), (x, 25.4), (x + 1.3, 27.2)]), lw=0.9)
    thumb_across(p, y=30.2, left=18.0)


def sign_f(p):
    side_wrist(p, 21.0, 31.0, 38.0)
    p.shape(smooth([(22.0, 24.0), (24.5, 10.0), (26.5, 5.5), (28.5, 10.0), (31.0, 24.0),
                    (32.5, 33.0), (30.5, 40.0), (21.0, 40.0), (20.0, 33.0)], closed=True))
    p.line(polyline([(26.5, 8.0), (26.5, 22.0)]), lw=0.9)
    # Index finger and thumb meeting in a pointed loop at the left.
    p.shape(smooth([(21.6, 22.0), (15.0, 24.5), (10.5, 27.5), (15.0, 30.5), (21.0, 32.0)]))
    p.line(smooth([(20.8, 25.5), (15.5, 27.3), (20.8, 29.0)]), lw=0.9)


def sign_g(p):
    p.wrist((35.0, 17.5), (35.0, 32.0), down=(1.0, 0.0), length=12.5)
    p.tube([(27.0, 20.5), (6.0, 20.5)])
    # The thumb lies along under the index finger with a clear line of white between them.
    p.tube([(29.0, 27.5), (13.0, 27.5)])
    p.shape(smooth([(25.0, 16.5), (33.0, 15.5), (36.5, 20.0), (36.5, 32.0), (33.0, 36.0),
                    (27.0, 36.0), (24.0, 32.0), (23.5, 22.0)], closed=True))
    p.join((25.0, 20.5), -90)
    p.join((25.0, 27.5), -90)
    p.join_wrist()
    p.line(smooth([(26.5, 31.8), (30.0, 33.6), (34.0, 31.8)]))


def sign_h(p):
    p.wrist((35.0, 15.5), (35.0, 30.0), down=(1.0, 0.0), length=12.5)
    p.tube([(27.0, 18.5), (5.0, 18.5)])
    p.tube([(27.0, 22.5), (7.5, 22.5)])
    p.shape(smooth([(25.5, 14.5), (33.0, 14.0), (36.5, 18.0), (36.5, 30.0), (33.0, 34.0),
                    (27.0, 34.0), (24.5, 29.0), (24.0, 20.0)], closed=True))
    p.join((25.0, 18.5), -90)
    p.join((25.0, 22.5), -90)
    p.join_wrist()
    p.line(smooth([(25.5, 27.5), (29.5, 29.0), (33.0, 27.0)]))


def sign_i(p):
    p.wrist((20.0, 38.5), (29.5, 38.5))
    p.tube([(29.0, 27.0), (29.6, 9.0)], w=FW - 0.4)
    p.shape(smooth([(17.0, 24.0), (27.0, 22.5), (32.0, 24.0), (33.0, 32.0), (30.0, 40.0),
                    (20.0, 40.5), (16.0, 35.0), (15.5, 28.0)], closed=True))
    p.join((29.2, 23.5), 2, w=FW - 0.4)
    for x in (18.5, 22.5, 26.0):
        p.line(smooth([(x - 1.5, 27.5), (x, 23.8), (x + 1.6, 27.5)]))
    p.tube([(33.0, 36.0), (27.0, 30.0), (19.0, 30.0)], w=FW + 0.4)


def sign_j(p):
    p.wrist((35.0, 15.0), (35.0, 29.0), down=(1.0, 0.0), length=12.5)
    p.tube([(27.0, 30.5), (9.5, 30.5)])
    p.shape(smooth([(25.5, 14.0), (33.0, 13.0), (37.0, 18.0), (36.5, 29.0), (33.0, 33.5),
                    (26.0, 33.5), (23.0, 28.0), (23.0, 19.0)], closed=True))
    p.join((25.0, 30.5), -90)
    p.join_wrist()
    # The curled index, middle and ring fingers: their middle joints along the hand's front.
    for y in (18.0, 23.5):
        p.line(smooth([(31.5, y - 2.2), (27.6, y - 2.0), (26.8, y + 0.6), (30.8, y + 2.0)]),
               lw=1.0)
    # The movement: the little fingertip swings down, round and up, a dotted curl.
    for q in ((5.5, 27.5), (5.0, 24.5), (6.5, 21.5), (9.5, 20.0), (12.5, 20.5)):
        p.dot(q, 0.9)


def sign_k(p):
    angles = dict(UPRIGHT, index=10.0, middle=-6.0)
    front_hand(p, ("middle", "index"), angles)
    folded(p, ("little", "ring"))
    p.tube([(34.2, 37.0), (32.5, 31.0), (29.0, 25.0)], w=FW + 0.4)


def sign_l(p):
    # A flat hand, the fingers held together and bent a little forward at the knuckles so
    # their tips lean to the upper left; the thumb stands up along the index side, behind the
    # palm's edge so the two share one line.
    for name, n in zip(("index", "middle", "ring", "little"), (13.5, 15.0, 13.5, 10.5)):
        x = FINGER_X[name]
        knuckle = (x - 0.2, 23.0)
        tip = polar(knuckle, -20.0, n)
        mid = polar(knuckle, -9.0, n * 0.45)
        p.tube([(x, 29.0), knuckle, mid, tip])
    p.tube([(28.5, 39.0), (34.5, 31.5), (34.5, 24.0), (34.5, 17.5)])
    p.shape(smooth([(16.5, 25.5), (16.3, 32.0), (17.0, 38.5), (20.0, 42.5), (25.5, 43.5),
                    (30.0, 42.5), (32.3, 38.0), (32.5, 33.0), (32.5, 29.0), (32.5, 25.5),
                    (25.0, 24.8)], closed=True))
    for name in ORDER:
        p.join((FINGER_X[name] - 0.2, 25.5), -2.0, depth=3.0)
    p.join((31.9, 37.5), 40.0, depth=2.2)


# The hand hanging down with its back to the viewer: the wrist at the top, the thumb at the
# viewer's right, the little finger at the left.
HANG_X = {"little": 17.5, "ring": 21.5, "middle": 25.5, "index": 29.5}
HANG_LENGTH = {"little": 12.5, "ring": 15.5, "middle": 16.5, "index": 15.0}


def hanging_hand(p, stretched):
    """M and N: the stretched fingers point down side by side out from under the knuckles; the
    others are curled under, only their knuckles showing; the thumb is folded in under them."""
    p.wrist((21.0, 13.5), (29.0, 13.5), down=(0.0, -1.0), length=11.5)
    # The folded thumb, behind the fingers: only its bend shows past the index finger.
    p.tube([(30.0, 18.0), (35.0, 23.5), (35.6, 29.5), (32.6, 35.0)], w=FW + 0.4)
    for name in ("little", "ring", "middle", "index"):
        x = HANG_X[name]
        end = 27.0 + (HANG_LENGTH[name] if name in stretched else 3.6)
        p.tube([(x, 22.0), (x, end)])
    # The back of the hand, open into the stretched fingers.
    p.shape(smooth([(21.0, 12.0), (29.0, 12.0), (32.0, 15.5), (33.2, 20.5), (32.4, 25.2),
                    (25.0, 26.3), (15.8, 25.2), (15.8, 19.5), (17.8, 15.0)], closed=True))
    p.join_wrist()
    for name in HANG_X:
        x = HANG_X[name]
        if name in stretched:
            p.join((x, 26.0), 180.0, depth=1.8)
    # The knuckles: small bumps of the hand's back, with the clefts between them.
    for name in stretched:
        x = HANG_X[name]
        p.line(smooth([(x - 1.2, 24.0), (x, 22.8), (x + 1.2, 24.0)]), lw=0.9)
    for x in (19.5, 23.5, 27.5):
        p.line(polyline([(x, 23.5), (x, 26.5)]), lw=0.9)


def sign_m(p):
    hanging_hand(p, ("ring", "middle", "index"))


def sign_n(p):
    hanging_hand(p, ("middle", "index"))


def arc_pts(c, r, a0, a1, n=6, shift=(0.0, 0.0)):
    """Points along a circle round `c` from angle a0 to a1 (degrees, 0 up, clockwise)."""
    return [polar((c[0] + shift[0], c[1] + shift[1]), a0 + (a1 - a0) * i / (n - 1), r)
            for i in range(n)]


def sign_o(p):
    # All the fingertips curl down to meet the thumb tip: the fingers make a crescent, wide
    # where they leave the knuckles and bunched at the tips, over a round opening in the upper
    # part of the hand; the thumb closes the opening from below.
    c = (21.0, 20.0)
    inner, a0, a1, r0, r1 = 5.2, 112.0, -128.0, 15.0, 10.2

    def band(t, n=10):
        out = []
        for i in range(n):
            a = a0 + (a1 - a0) * i / (n - 1)
            outer = r0 + (r1 - r0) * i / (n - 1)
            out.append(polar(c, a, inner + (outer - inner) * t))
        return out
    tip = polar(c, a1 - 10.0, inner + (r1 - inner) * 0.5)
    p.wrist((28.5, 33.5), (36.5, 29.0), down=(0.55, 0.83), length=14.0)
    p.shape(smooth(band(1.0) + [tip] + band(0.0)[::-1], closed=True))
    p.shape(smooth([(26.0, 24.0), (30.5, 17.5), (37.0, 18.0), (38.8, 25.5), (36.0, 32.5),
                    (29.0, 35.5), (24.0, 31.0)], closed=True))
    p.join_wrist()
    mid = band(0.5)
    p.erase(smooth(mid[:3]), (r0 - inner) - 2 * LW - 0.6)
    # The fingers' clefts, running together toward the tips.
    for t, start in ((0.3, 5), (0.62, 6)):
        p.line(smooth(band(t)[start:] + [polar(c, a1 - 6.0, inner + (r1 - inner) * t)]),
               lw=0.9)
    p.tube([(29.0, 32.0), (23.5, 31.0), (19.0, 29.0), polar(c, -146.0, 8.0)], w=FW + 0.4)
    p.join((28.6, 32.0), -100.0, w=FW + 0.4, depth=2.6)


def sign_0(p):
    # The fingers curved round to meet the thumb in a closed ring, seen from the side: only
    # the index finger shows, the others hidden behind it; joints marked as on every digit.
    c = (20.5, 21.5)
    r = 8.5
    p.wrist((27.5, 35.0), (35.5, 30.5), down=(0.55, 0.83), length=14.0)
    p.tube([(31.0, 25.5)] + arc_pts(c, r, 58.0, -100.0, n=7), w=FW + 0.4)
    p.tube([(31.0, 34.0)] + arc_pts(c, r, 150.0, 262.0, n=5), w=FW + 0.4)
    p.shape(smooth([(27.0, 22.0), (33.5, 18.5), (37.5, 23.0), (37.5, 30.5), (34.5, 35.5),
                    (27.5, 37.0), (24.0, 32.0)], closed=True))
    p.join_wrist()
    p.join((29.4, 21.2), -20.0, w=FW + 0.4, depth=2.4)
    p.join((25.8, 30.4), -52.0, w=FW + 0.4, depth=2.4)
    for ang in (20.0, -40.0, 205.0):
        p.cross(polar(c, ang, r), ang, 0.0, FW + 0.4, frac=1.0)
    # Where the fingertip meets the thumb tip.
    p.line(polyline([polar(c, -97.0, r - 2.0), polar(c, -97.0, r + 2.0)]), lw=1.0)


def sign_p(p):
    p.wrist((36.0, 14.0), (37.0, 27.5), down=(0.98, -0.2), length=10.0)
    p.tube([(27.0, 17.5), (5.5, 17.5)])
    p.tube([(27.0, 23.0), (22.5, 28.0), (20.0, 33.0)])
    # The thumb, kept a line of white below the index finger, touches the middle finger.
    p.tube([(30.0, 24.5), (22.0, 24.5)])
    p.shape(smooth([(26.0, 14.5), (33.0, 12.5), (37.5, 16.5), (38.0, 25.5), (33.5, 30.5),
                    (27.5, 30.0), (24.5, 24.0), (24.5, 17.5)], closed=True))
    p.join_wrist()
    p.join((25.5, 17.5), -90)
    p.join((25.8, 24.5), -140)
    p.join((26.0, 24.5), -90)
    p.line(smooth([(28.5, 28.0), (32.0, 28.5), (35.0, 25.0)]))


def sign_q(p):
    p.shift = (-4.5, 0.0)
    p.wrist((31.0, 12.0), (39.0, 16.0), down=(0.45, -0.89), length=12.0)
    p.tube([(23.0, 21.0), (21.0, 33.0), (19.5, 45.0)])
    p.tube([(29.0, 24.0), (28.0, 37.0)], w=FW + 0.4)
    p.shape(smooth([(22.0, 14.0), (30.0, 9.5), (38.0, 13.0), (37.0, 21.0), (31.5, 26.0),
                    (24.0, 26.5), (20.5, 20.0)], closed=True))
    p.join((22.7, 24.5), 188)
    p.join((28.8, 25.3), 184, w=FW + 0.4)
    p.line(smooth([(25.5, 19.5), (29.0, 17.0), (33.5, 17.5)]), lw=1.0)


def sign_r(p):
    p.wrist((20.5, 38.5), (30.0, 38.5))
    p.tube([(24.0, 26.0), (24.5, 15.0), (22.5, 6.5)], w=FW + 0.6)
    p.line(smooth([(22.6, 21.0), (24.8, 14.0), (26.4, 10.0)]), lw=0.9)
    p.shape(smooth([(17.5, 24.0), (27.0, 22.5), (32.0, 24.5), (33.0, 32.0), (30.0, 40.0),
                    (20.5, 40.5), (16.0, 35.0), (16.0, 28.0)], closed=True))
    p.join((24.0, 23.5), 0, w=FW + 0.6)
    p.line(smooth([(27.0, 27.5), (29.5, 24.5), (32.0, 27.5)]))
    p.tube([(33.0, 37.0), (27.5, 31.0), (18.5, 31.0)], w=FW + 0.4)


def sign_s(p):
    p.wrist((20.0, 37.0), (29.5, 38.5), down=(0.1, 1.0))
    p.shape(smooth([(16.5, 17.5), (27.0, 13.5), (33.5, 17.0), (35.0, 28.0), (31.0, 39.5),
                    (21.0, 40.0), (16.0, 35.0), (15.0, 24.0)], closed=True))
    p.join_wrist()
    # The curled fingers' middle bones, side by side, and the thumb closed over them.
    for x0, y0 in ((17.2, 19.0), (21.2, 17.3), (25.2, 16.0), (29.2, 15.8)):
        p.line(smooth([(x0, y0 + 7.5), (x0 + 0.3, y0 + 0.6), (x0 + 3.6, y0 - 0.4),
                       (x0 + 4.1, y0 + 7.0)]))
    p.tube([(33.5, 36.0), (28.0, 27.5), (18.5, 27.0)], w=FW + 0.6)


def sign_t(p):
    p.wrist((21.0, 38.5), (31.0, 38.5))
    # The thumb tip, pushed up between the bent index and middle fingers.
    p.tube([(24.0, 24.0), (21.8, 15.0)], w=FW + 0.4)
    p.shape(smooth([(16.5, 22.5), (19.0, 19.2), (31.0, 18.6), (34.0, 23.0), (33.5, 34.0),
                    (30.0, 40.0), (20.0, 40.5), (16.0, 34.0)], closed=True))
    p.join_wrist()
    p.join((22.6, 19.2), -14, w=FW + 0.4, depth=1.6)
    # The index finger curled over the thumb at the front, the others folded behind it.
    p.line(smooth([(17.2, 21.5), (19.5, 19.5), (24.5, 20.0), (25.5, 24.5), (22.0, 27.5),
                   (16.8, 27.0)]))
    p.line(smooth([(25.5, 22.0), (29.5, 21.5), (33.5, 23.5)]), lw=1.0)
    p.line(smooth([(17.0, 32.0), (23.5, 31.5), (30.5, 33.0)]), lw=1.0)


def sign_u(p):
    front_hand(p, ("middle", "index"))
    folded(p, ("little", "ring"))
    thumb_across(p, y=29.5, left=19.0)


def sign_v(p):
    angles = dict(UPRIGHT, middle=-9.0, index=13.0)
    front_hand(p, ("middle", "index"), angles)
    folded(p, ("little", "ring"))
    thumb_across(p, y=29.5, left=19.0)


def sign_w(p):
    angles = dict(UPRIGHT, ring=-14.0, middle=0.0, index=14.0)
    front_hand(p, ("ring", "middle", "index"), angles)
    folded(p, ("little",))
    thumb_across(p, y=29.5, left=18.5)


def sign_x(p):
    p.wrist((27.0, 35.0), (35.5, 29.0), down=(0.6, 0.8), length=15.0)
    p.tube([(22.0, 24.0), (19.5, 15.5), (15.5, 11.5), (11.5, 13.0), (11.0, 17.0)])
    p.shape(smooth([(18.0, 24.0), (26.0, 18.0), (34.0, 21.0), (37.0, 28.0), (33.0, 35.5),
                    (24.0, 37.5), (18.0, 33.0)], closed=True))
    p.join((21.5, 22.5), -20)
    p.join_wrist()
    p.line(smooth([(21.0, 30.0), (25.5, 26.5), (30.0, 27.5)]))
    p.line(smooth([(22.0, 34.0), (27.0, 31.5), (31.0, 32.0)]))


def sign_y(p):
    p.shift = (4.0, 0.0)
    p.wrist((20.0, 38.5), (29.5, 38.5))
    p.tube([(29.0, 26.0), (29.8, 8.0)], w=FW - 0.4)
    p.tube([(20.0, 33.0), (13.0, 25.0), (8.0, 18.5)], w=FW + 0.4)
    p.shape(smooth([(17.0, 24.0), (27.0, 22.5), (32.0, 24.0), (33.0, 32.0), (30.0, 40.0),
                    (20.0, 40.5), (16.0, 35.0), (15.5, 28.0)], closed=True))
    p.join((29.2, 23.5), 2, w=FW - 0.4)
    p.join((17.0, 29.5), -40, w=FW + 0.4)
    for x in (19.0, 23.0, 26.5):
        p.line(smooth([(x - 1.5, 27.5), (x, 23.8), (x + 1.6, 27.5)]))


def sign_z(p):
    p.wrist((9.5, 38.5), (19.0, 38.5))
    p.tube([(13.5, 26.0), (13.5, 7.0)])
    p.shape(smooth([(7.0, 24.0), (16.5, 22.5), (21.5, 24.5), (22.5, 32.0), (19.5, 40.0),
                    (9.5, 40.5), (5.5, 35.0), (5.5, 28.0)], closed=True))
    p.join((13.5, 23.5), 0)
    p.line(smooth([(16.0, 27.0), (19.0, 24.0), (22.0, 27.0)]))
    p.tube([(22.0, 36.0), (17.0, 30.0), (8.0, 30.0)], w=FW + 0.4)
    # The movement: along, diagonally back, along again to the arrowhead.
    path = [(20.5, 9.0), (38.0, 9.0), (22.0, 21.0), (38.0, 21.0)]
    for (a, b) in zip(path, path[1:]):
        n = max(2, int(((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5 / 2.6))
        for i in range(n):
            p.dot(lerp(a, b, i / n), 0.8)
    p.solid(polyline([(37.0, 17.5), (43.5, 21.0), (37.0, 24.5)], closed=True))


# -- the digits ----------------------------------------------------------------------------------

def digit_hand(p, raised, angles, holds=(), thumb=None, touch=None):
    """A digit: the raised fingers with their joints, the folded ones held down by the thumb, or
    one finger bent down to meet the thumb tip."""
    front_hand(p, raised, angles, joints=True)
    if holds:
        folded(p, holds)
    if touch:
        # The bent finger folds forward and down over the palm, its tip pointing at the thumb;
        # the thumb rises to it and the two tips press together.
        x = FINGER_X[touch]
        tip = {"little": (23.2, 30.2), "ring": (25.0, 30.6), "middle": (27.0, 31.0),
               "index": (29.2, 31.0)}[touch]
        p.tube([(x, 21.5), (x + 0.1, 25.0), tip])
        p.cross((x + 0.05, 24.8), 180, 0.0)
        thumb_tip = (tip[0] + 3.0, tip[1] + 2.4)
        p.tube([(34.2, 39.0), (33.4, 35.5), lerp((33.4, 35.5), thumb_tip, 0.5), thumb_tip],
               w=FW + 0.4)
        p.cross((33.6, 36.2), -50, 0.0, FW + 0.4)
        # The line where the two tips meet.
        p.line(smooth([(tip[0] + 0.2, tip[1] + 3.0), (tip[0] + 1.6, tip[1] + 1.4),
                       (tip[0] + 1.9, tip[1] - 1.4)]), lw=1.0)
    elif thumb == "across":
        thumb_across(p, y=30.0, left=18.5, joints=True)
    elif thumb == "out":
        thumb_out(p, joints=True)


def sign_1(p):
    digit_hand(p, ("index",), UPRIGHT, holds=("little", "ring", "middle"), thumb="across")


def sign_2(p):
    digit_hand(p, ("middle", "index"), dict(UPRIGHT, middle=-8.0, index=12.0),
               holds=("little", "ring"), thumb="across")


def sign_3(p):
    digit_hand(p, ("middle", "index"), dict(UPRIGHT, middle=-6.0, index=10.0),
               holds=("little", "ring"), thumb="out")


def sign_4(p):
    digit_hand(p, ORDER, SPREAD, thumb="across")


def sign_5(p):
    digit_hand(p, ORDER, SPREAD, thumb="out")


def sign_6(p):
    digit_hand(p, ("ring", "middle", "index"), SPREAD, touch="little")


def sign_7(p):
    digit_hand(p, ("little", "middle", "index"), SPREAD, touch="ring")


def sign_8(p):
    digit_hand(p, ("little", "ring", "index"), SPREAD, touch="middle")


def sign_9(p):
    digit_hand(p, ("little", "ring", "middle"), SPREAD, touch="index")




SIGNS = {}
for _c in "abcdefghijklmnopqrstuvwxyz0123456789":
    SIGNS[_c.upper()] = globals()["sign_" + _c]


def draw(char):
    pic = Pic()
    SIGNS[char](pic)
    return pic
