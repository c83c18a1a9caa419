#!/usr/bin/python3
"""Draws the clip-art of data/Graphics: seals, ribbons, laurels, logo placeholders and frames for
diplomas, certificates and business cards.

Every picture is built once as a list of filled and stroked paths (straight lines and cubic curves,
solid colours or linear and radial gradients). From that one geometry the script writes an SVG that
keeps to what Qt's SVG renderer plays (SVG Tiny 1.2: paths, gradients, opacity; no filters, masks,
clip paths, style sheets or text), and, for some pictures, a PNG with transparency drawn by Pillow.
Letters are drawn as shapes, so no font is needed. The few random wobbles come from generators
seeded with the picture's name, and the PNGs carry no time stamps, so running the script again
gives the same files byte for byte.

Needs Python 3 and Pillow (Debian package python3-pil).

    tools/make_graphics.py                       # all pictures into data/Graphics
    tools/make_graphics.py --only seal-gold --out /tmp/g
"""

import argparse
import math
import os
import random
import zlib

from PIL import Image, ImageChops, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "data", "Graphics")

TAU = 2 * math.pi
KAPPA = 0.5522847498   # cubic control distance for a quarter circle of radius 1
SUPERSAMPLE = 4        # PNGs are drawn this many times larger and scaled down (smooth edges)


def rng_for(name, salt=""):
    return random.Random(zlib.crc32((name + "/" + salt).encode("utf-8")))


def num(v):
    """A coordinate for the SVG text: at most two decimals, no trailing zeros, never "-0"."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hexcolour(c):
    return "#%02x%02x%02x" % tuple(c)


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


# ----------------------------------------------------------------------------------------------
# Affine transforms as (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f (as in SVG)

IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def compose(m1, m2):
    """The transform that applies m2 first, then m1."""
    a1, b1, c1, d1, e1, f1 = m1
    a2, b2, c2, d2, e2, f2 = m2
    return (a1 * a2 + c1 * b2, b1 * a2 + d1 * b2,
            a1 * c2 + c1 * d2, b1 * c2 + d1 * d2,
            a1 * e2 + c1 * f2 + e1, b1 * e2 + d1 * f2 + f1)


def translate(tx, ty):
    return (1.0, 0.0, 0.0, 1.0, tx, ty)


def scale(sx, sy=None):
    return (sx, 0.0, 0.0, sx if sy is None else sy, 0.0, 0.0)


def rotation(angle, cx=0.0, cy=0.0):
    ca, sa = math.cos(angle), math.sin(angle)
    return compose(translate(cx, cy), compose((ca, sa, -sa, ca, 0.0, 0.0), translate(-cx, -cy)))


def mirror_x(axis):
    return (-1.0, 0.0, 0.0, 1.0, 2 * axis, 0.0)


def apply(m, p):
    a, b, c, d, e, f = m
    return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)


def linear_scale(m):
    """How much m stretches lengths (the transforms used here keep shapes: no shear)."""
    return math.sqrt(abs(m[0] * m[3] - m[1] * m[2]))


# ----------------------------------------------------------------------------------------------
# Paths

class Path:
    """Subpaths of straight lines and cubic curves, each open or closed."""

    def __init__(self):
        self.subs = []   # [start point, [("L", p) | ("C", c1, c2, p)], closed]

    def move(self, p):
        self.subs.append([p, [], False])
        return self

    def line(self, p):
        self.subs[-1][1].append(("L", p))
        return self

    def curve(self, c1, c2, p):
        self.subs[-1][1].append(("C", c1, c2, p))
        return self

    def close(self):
        self.subs[-1][2] = True
        return self

    def end(self):
        sub = self.subs[-1]
        return sub[1][-1][-1] if sub[1] else sub[0]

    def poly(self, points, closed=True):
        self.move(points[0])
        for p in points[1:]:
            self.line(p)
        if closed:
            self.close()
        return self

    def arc(self, cx, cy, r, a0, a1, connect=False):
        """A circular arc from angle a0 to a1 (radians, y down), as cubic curves of at most a
        quarter turn. connect: go on from the current point with a line instead of a move."""
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        if connect:
            self.line(p0)
        else:
            self.move(p0)
        n = max(1, int(math.ceil(abs(a1 - a0) / (math.pi / 2) - 1e-9)))
        step = (a1 - a0) / n
        k = 4.0 / 3.0 * math.tan(step / 4)
        for i in range(n):
            t0, t1 = a0 + step * i, a0 + step * (i + 1)
            q0 = (cx + r * math.cos(t0), cy + r * math.sin(t0))
            q1 = (cx + r * math.cos(t1), cy + r * math.sin(t1))
            c1 = (q0[0] - k * r * math.sin(t0), q0[1] + k * r * math.cos(t0))
            c2 = (q1[0] + k * r * math.sin(t1), q1[1] - k * r * math.cos(t1))
            self.curve(c1, c2, q1)
        return self

    def circle(self, cx, cy, r, clockwise=True):
        if clockwise:
            self.arc(cx, cy, r, 0.0, TAU)
        else:
            self.arc(cx, cy, r, TAU, 0.0)
        return self.close()

    def ellipse(self, cx, cy, rx, ry):
        kx, ky = rx * KAPPA, ry * KAPPA
        self.move((cx + rx, cy))
        self.curve((cx + rx, cy + ky), (cx + kx, cy + ry), (cx, cy + ry))
        self.curve((cx - kx, cy + ry), (cx - rx, cy + ky), (cx - rx, cy))
        self.curve((cx - rx, cy - ky), (cx - kx, cy - ry), (cx, cy - ry))
        self.curve((cx + kx, cy - ry), (cx + rx, cy - ky), (cx + rx, cy))
        return self.close()

    def rect(self, x0, y0, x1, y1, r=0.0):
        if r <= 0:
            return self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
        k = r * (1 - KAPPA)
        self.move((x0 + r, y0)).line((x1 - r, y0))
        self.curve((x1 - k, y0), (x1, y0 + k), (x1, y0 + r)).line((x1, y1 - r))
        self.curve((x1, y1 - k), (x1 - k, y1), (x1 - r, y1)).line((x0 + r, y1))
        self.curve((x0 + k, y1), (x0, y1 - k), (x0, y1 - r)).line((x0, y0 + r))
        self.curve((x0, y0 + k), (x0 + k, y0), (x0 + r, y0))
        return self.close()

    def smooth(self, points, closed=True, tension=1.0):
        """A Catmull-Rom curve through the points, as cubic curves."""
        n = len(points)
        self.move(points[0])
        last = n if closed else n - 1
        for i in range(last):
            p0 = points[(i - 1) % n] if (closed or i > 0) else points[0]
            p1 = points[i]
            p2 = points[(i + 1) % n]
            p3 = points[(i + 2) % n] if (closed or i + 2 < n) else points[-1]
            c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
            c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
            self.curve(c1, c2, p2)
        if closed:
            self.close()
        return self

    def extend(self, other):
        self.subs.extend([s[0], list(s[1]), s[2]] for s in other.subs)
        return self

    def transformed(self, m):
        out = Path()
        for start, segs, closed in self.subs:
            out.subs.append([apply(m, start),
                             [(seg[0],) + tuple(apply(m, p) for p in seg[1:]) for seg in segs], closed])
        return out

    def svg(self):
        parts = []
        for start, segs, closed in self.subs:
            parts.append("M%s %s" % (num(start[0]), num(start[1])))
            for seg in segs:
                if seg[0] == "L":
                    parts.append("L%s %s" % (num(seg[1][0]), num(seg[1][1])))
                else:
                    parts.append("C" + " ".join("%s %s" % (num(p[0]), num(p[1])) for p in seg[1:]))
            if closed:
                parts.append("Z")
        return "".join(parts)

    def flatten(self, m):
        """Polylines of the subpaths under transform m: [(points, closed)]."""
        out = []
        k = linear_scale(m)
        for start, segs, closed in self.subs:
            cur = start
            pts = [apply(m, start)]
            for seg in segs:
                if seg[0] == "L":
                    cur = seg[1]
                    pts.append(apply(m, cur))
                    continue
                c1, c2, p = seg[1], seg[2], seg[3]
                length = (math.dist(cur, c1) + math.dist(c1, c2) + math.dist(c2, p)) * k
                n = max(2, min(200, int(length / 3)))
                for i in range(1, n + 1):
                    t = i / n
                    u = 1 - t
                    x = u * u * u * cur[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p[0]
                    y = u * u * u * cur[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p[1]
                    pts.append(apply(m, (x, y)))
                cur = p
            out.append((pts, closed))
        return out


def polyline_taper(points, width):
    """A closed outline around a centre line whose width is width(s), s = 0..1 along it."""
    n = len(points)
    lengths = [0.0]
    for i in range(1, n):
        lengths.append(lengths[-1] + math.dist(points[i - 1], points[i]))
    total = lengths[-1] or 1.0
    left, right = [], []
    for i, (x, y) in enumerate(points):
        xa, ya = points[max(0, i - 1)]
        xb, yb = points[min(n - 1, i + 1)]
        dx, dy = xb - xa, yb - ya
        d = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / d, dx / d
        w = width(lengths[i] / total) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return left + right[::-1]


def thin(points, keep_every):
    """Every keep_every-th point of a dense polyline, with the ends kept."""
    out = points[::keep_every]
    if out[-1] != points[-1]:
        out.append(points[-1])
    return out


def curl(x, y, heading, length, turn, power=2.5, steps=120):
    """A stroke whose curvature grows along it (a scroll): nearly straight at its start, wound up at
    its end. turn is the total turning in radians (positive: clockwise on the y-down page)."""
    k_end = turn * (power + 1) / length
    pts = [(x, y)]
    ds = length / steps
    h = heading
    for i in range(steps):
        s = (i + 0.5) / steps
        h += k_end * s ** power * ds
        x += math.cos(h) * ds
        y += math.sin(h) * ds
        pts.append((x, y))
    return pts


def star_points(cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ----------------------------------------------------------------------------------------------
# Paints and shapes

class Linear:
    def __init__(self, x1, y1, x2, y2, stops):
        self.p1, self.p2, self.stops = (x1, y1), (x2, y2), stops

    def transformed(self, m):
        return Linear(*apply(m, self.p1), *apply(m, self.p2), self.stops)

    def key(self):
        return ("L", self.p1, self.p2, tuple(self.stops))


class Radial:
    def __init__(self, cx, cy, r, stops):
        self.c, self.r, self.stops = (cx, cy), r, stops

    def transformed(self, m):
        c = apply(m, self.c)
        return Radial(c[0], c[1], self.r * linear_scale(m), self.stops)

    def key(self):
        return ("R", self.c, self.r, tuple(self.stops))


def stops(*items):
    """stops((offset, colour), (offset, colour, opacity), ...)"""
    return [(it[0], tuple(it[1]), it[2] if len(it) > 2 else 1.0) for it in items]


class Shape:
    def __init__(self, path, fill=None, stroke=None, width=0.0, opacity=1.0, evenodd=False, cap="round",
                 dash=None):
        self.path, self.fill, self.stroke, self.width = path, fill, stroke, width
        self.opacity, self.evenodd, self.cap, self.dash = opacity, evenodd, cap, dash

    def transformed(self, m):
        fill = self.fill.transformed(m) if isinstance(self.fill, (Linear, Radial)) else self.fill
        k = linear_scale(m)
        return Shape(self.path.transformed(m), fill, self.stroke, self.width * k, self.opacity, self.evenodd,
                     self.cap, [d * k for d in self.dash] if self.dash else None)


# ----------------------------------------------------------------------------------------------
# A picture: its shapes, written as SVG text or drawn as a PNG

class Drawing:
    def __init__(self, name, view_w, view_h, width, height, title):
        self.name, self.view_w, self.view_h = name, view_w, view_h
        self.width, self.height, self.title = width, height, title
        self.shapes = []

    def add(self, shape_or_shapes, m=None):
        items = shape_or_shapes if isinstance(shape_or_shapes, list) else [shape_or_shapes]
        for s in items:
            self.shapes.append(s.transformed(m) if m else s)

    # -- SVG
    def svg(self):
        grads, defs, body = {}, [], []

        def paint(p):
            if p is None:
                return "none"
            if isinstance(p, (Linear, Radial)):
                key = p.key()
                if key not in grads:
                    gid = "g%d" % (len(grads) + 1)
                    grads[key] = gid
                    if isinstance(p, Linear):
                        head = '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">' % (
                            gid, num(p.p1[0]), num(p.p1[1]), num(p.p2[0]), num(p.p2[1]))
                        tail = "</linearGradient>"
                    else:
                        head = '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">' % (
                            gid, num(p.c[0]), num(p.c[1]), num(p.r))
                        tail = "</radialGradient>"
                    lines = [head]
                    for off, col, op in p.stops:
                        extra = ' stop-opacity="%s"' % num(op) if op < 1 else ""
                        lines.append('<stop offset="%s" stop-color="%s"%s/>' % (num(off), hexcolour(col), extra))
                    lines.append(tail)
                    defs.append("".join(lines))
                return "url(#%s)" % grads[key]
            return hexcolour(p)

        for s in self.shapes:
            attrs = ['d="%s"' % s.path.svg(), 'fill="%s"' % paint(s.fill)]
            if s.fill is not None:
                if s.evenodd:
                    attrs.append('fill-rule="evenodd"')
                if s.opacity < 1:
                    attrs.append('fill-opacity="%s"' % num(s.opacity))
            if s.stroke is not None:
                attrs.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="%s"' % (
                    paint(s.stroke), num(s.width), s.cap))
                if s.dash:
                    attrs.append('stroke-dasharray="%s"' % ",".join(num(d) for d in s.dash))
                if s.opacity < 1:
                    attrs.append('stroke-opacity="%s"' % num(s.opacity))
            body.append("<path %s/>" % " ".join(attrs))

        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- Made by tools/make_graphics.py for Paper Tessara; free to use with the program. -->",
               '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="%s" height="%s" '
               'viewBox="0 0 %s %s">' % (num(self.width), num(self.height), num(self.view_w), num(self.view_h)),
               "<title>%s</title>" % self.title]
        if defs:
            out.append("<defs>")
            out.extend(defs)
            out.append("</defs>")
        out.extend(body)
        out.append("</svg>")
        return "\n".join(out) + "\n"

    # -- PNG
    def raster(self, px_w):
        px_h = int(round(px_w * self.view_h / self.view_w))
        ss = SUPERSAMPLE
        k = px_w * ss / self.view_w
        m = scale(k)
        size = (px_w * ss, px_h * ss)
        canvas = Image.new("RGBA", size, (0, 0, 0, 0))
        for s in self.shapes:
            paint_shape(canvas, s, m, k)
        out = canvas.resize((px_w, px_h), Image.LANCZOS)
        # Bitmaps may be shown with pure white made transparent: keep white just off it.
        r, g, b, a = out.split()
        cap = [min(v, 254) for v in range(256)]
        return Image.merge("RGBA", (r.point(cap), g.point(cap), b.point(cap), a))


_RAMP = None
_DISC = None
RAMP_PAD = 16384


def ramp_source():
    """A one-pixel wide column: RAMP_PAD rows of 0, 0..255, RAMP_PAD rows of 255."""
    global _RAMP
    if _RAMP is None:
        _RAMP = Image.new("L", (1, 2 * RAMP_PAD + 256), 255)
        _RAMP.paste(0, (0, 0, 1, RAMP_PAD))
        col = Image.new("L", (1, 256))
        col.putdata(list(range(256)))
        _RAMP.paste(col, (0, RAMP_PAD))
    return _RAMP


DISC_R = 256


def disc_source():
    """Distance from the centre, 0 at the centre and 255 at DISC_R pixels and beyond."""
    global _DISC
    if _DISC is None:
        n = 2 * DISC_R + 1
        data = []
        for y in range(n):
            dy = y - DISC_R
            for x in range(n):
                d = math.hypot(x - DISC_R, dy)
                data.append(min(255, int(round(d * 255 / DISC_R))))
        _DISC = Image.new("L", (n, n))
        _DISC.putdata(data)
    return _DISC


def stop_tables(st):
    tables = ([], [], [], [])
    for v in range(256):
        t = v / 255
        if t <= st[0][0]:
            col, op = st[0][1], st[0][2]
        elif t >= st[-1][0]:
            col, op = st[-1][1], st[-1][2]
        else:
            for (o0, c0, a0), (o1, c1, a1) in zip(st, st[1:]):
                if o0 <= t <= o1:
                    u = (t - o0) / (o1 - o0) if o1 > o0 else 0.0
                    col = tuple(a + (b - a) * u for a, b in zip(c0, c1))
                    op = a0 + (a1 - a0) * u
                    break
        for i in range(3):
            tables[i].append(int(round(col[i])))
        tables[3].append(int(round(op * 255)))
    return tables


def paint_image(p, box, k):
    """The paint p over the pixel box (x0, y0, x1, y1) of a canvas at k pixels per unit."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    if not isinstance(p, (Linear, Radial)):
        return Image.new("RGBA", (w, h), tuple(p) + (255,))
    if isinstance(p, Linear):
        dx, dy = p.p2[0] - p.p1[0], p.p2[1] - p.p1[1]
        l2 = dx * dx + dy * dy
        # row = RAMP_PAD + 255 * t, t = ((X + x0) / k - x1) * dx / l2 + ((Y + y0) / k - y1) * dy / l2
        a = 255 * dx / (k * l2)
        b = 255 * dy / (k * l2)
        c = RAMP_PAD + 255 * ((x0 / k - p.p1[0]) * dx + (y0 / k - p.p1[1]) * dy) / l2
        t = ramp_source().transform((w, h), Image.AFFINE, (0, 0, 0, a, b, c), Image.NEAREST, fillcolor=255)
    else:
        f = DISC_R / (p.r * k)
        t = disc_source().transform(
            (w, h), Image.AFFINE,
            (f, 0, DISC_R + (x0 / k - p.c[0]) * DISC_R / p.r, 0, f, DISC_R + (y0 / k - p.c[1]) * DISC_R / p.r),
            Image.BILINEAR, fillcolor=255)
    tables = stop_tables(p.stops)
    return Image.merge("RGBA", [t.point(tb) for tb in tables])


def dashed(points, closed, pattern):
    if closed:
        points = points + points[:1]
    out, cur = [], [points[0]]
    idx, left, on = 0, pattern[0], True
    for a, b in zip(points, points[1:]):
        seg = math.dist(a, b)
        pos = 0.0
        while seg - pos > left:
            pos += left
            t = pos / seg
            q = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            if on:
                cur.append(q)
                out.append(cur)
            cur = [q]
            on = not on
            idx = (idx + 1) % len(pattern)
            left = pattern[idx]
        left -= seg - pos
        if on:
            cur.append(b)
    if on and len(cur) > 1:
        out.append(cur)
    return out


def paint_shape(canvas, s, m, k):
    polys = s.path.flatten(m)
    pad = s.width * k / 2 + 2 if s.stroke is not None else 2
    xs = [x for pts, _ in polys for x, _ in pts]
    ys = [y for pts, _ in polys for _, y in pts]
    x0 = max(0, int(math.floor(min(xs) - pad)))
    y0 = max(0, int(math.floor(min(ys) - pad)))
    x1 = min(canvas.size[0], int(math.ceil(max(xs) + pad)))
    y1 = min(canvas.size[1], int(math.ceil(max(ys) + pad)))
    if x1 <= x0 or y1 <= y0:
        return
    box = (x0, y0, x1, y1)
    size = (x1 - x0, y1 - y0)

    def local(pts):
        return [(x - x0, y - y0) for x, y in pts]

    layers = []
    if s.fill is not None:
        mask = Image.new("L", size, 0)
        for pts, _ in polys:
            if len(pts) < 3:
                continue
            one = Image.new("L", size, 0)
            ImageDraw.Draw(one).polygon(local(pts), fill=255)
            mask = ImageChops.difference(mask, one) if s.evenodd else ImageChops.lighter(mask, one)
        layers.append((s.fill, mask))
    if s.stroke is not None:
        mask = Image.new("L", size, 0)
        d = ImageDraw.Draw(mask)
        w = max(1, int(round(s.width * k)))
        r = s.width * k / 2
        for pts, closed in polys:
            runs = dashed(pts, closed, [v * k for v in s.dash]) if s.dash else [pts + pts[:1] if closed else pts]
            for run in runs:
                run = local(run)
                d.line(run, fill=255, width=w, joint="curve")
                if s.cap == "round" and (not closed or s.dash):
                    for x, y in (run[0], run[-1]):
                        d.ellipse((x - r, y - r, x + r, y + r), fill=255)
        layers.append((s.stroke, mask))
    for p, mask in layers:
        img = paint_image(p, box, k)
        alpha = ImageChops.multiply(img.getchannel("A"), mask)
        if s.opacity < 1:
            alpha = alpha.point([int(round(v * s.opacity)) for v in range(256)])
        img.putalpha(alpha)
        canvas.alpha_composite(img, dest=(x0, y0))


# ----------------------------------------------------------------------------------------------
# Colours

GOLD_DARK = (118, 84, 20)
GOLD_DEEP = (158, 116, 32)
GOLD = (204, 158, 56)
GOLD_LIGHT = (240, 210, 120)
GOLD_PALE = (252, 238, 180)
SHEEN = (255, 250, 232)
BLACK = (0, 0, 0)


def gold_metal(x1, y1, x2, y2, reverse=False):
    st = stops((0, GOLD_PALE), (0.3, GOLD_LIGHT), (0.65, GOLD), (1, GOLD_DEEP))
    if reverse:
        return Linear(x2, y2, x1, y1, st)
    return Linear(x1, y1, x2, y2, st)


def ring(cx, cy, r_out, r_in):
    return Path().circle(cx, cy, r_out).circle(cx, cy, r_in)


def rect_ring(x0, y0, x1, y1, t):
    return Path().rect(x0, y0, x1, y1).rect(x0 + t, y0 + t, x1 - t, y1 - t)


def faceted_star(cx, cy, r_out, r_in, dark, light, light_angle=-3 * math.pi / 4):
    """A five-pointed star cut into facets lit from light_angle (an embossed look)."""
    pts = star_points(cx, cy, r_out, r_in)
    out = []
    for i in range(0, 10, 2):
        tip, before, after = pts[i], pts[i - 1], pts[(i + 1) % 10]
        for side in (before, after):
            mx = (tip[0] + side[0]) / 2 - cx
            my = (tip[1] + side[1]) / 2 - cy
            b = 0.5 + 0.5 * math.cos(math.atan2(my, mx) - light_angle)
            out.append(Shape(Path().poly([(cx, cy), tip, side]), fill=mix(dark, light, b)))
    return out


def leaf(base, angle, length, width, light, dark, rib):
    """A pointed leaf from base along angle, its halves in two tones with a thin midrib."""
    w = width
    upper = Path().move((0, 0)).curve((length * 0.22, -w * 0.78), (length * 0.66, -w * 0.6), (length, 0)).close()
    lower = Path().move((0, 0)).curve((length * 0.22, w * 0.78), (length * 0.66, w * 0.6), (length, 0)).close()
    midrib = Path().move((length * 0.04, 0)).line((length * 0.82, 0))
    m = compose(translate(*base), rotation(angle))
    return [Shape(upper, fill=light).transformed(m), Shape(lower, fill=dark).transformed(m),
            Shape(midrib, stroke=rib, width=max(1.0, width * 0.06)).transformed(m)]


def branch(centre, nodes, leaf_len, leaf_w, colours, stem_w=(9, 3), spread=0.55, berries=None):
    """A laurel branch along the centre line (a dense polyline from base to tip): a tapered stem
    and a leaf on each side at every node, the two a little apart, shrinking towards the tip."""
    light, dark, rib = colours
    n = len(centre)
    out = [Shape(Path().poly(polyline_taper(thin(centre, 2), lambda s: stem_w[0] + (stem_w[1] - stem_w[0]) * s)),
                 fill=dark)]
    step = 0.86 / (nodes - 1)

    def at(s):
        i = min(n - 2, int(s * (n - 1)))
        (x, y), (x2, y2) = centre[i], centre[i + 1]
        return x, y, math.atan2(y2 - y, x2 - x)

    for j in range(nodes):
        for side in (1, -1):
            s = 0.05 + step * j + (0.45 * step if side < 0 else 0.0)
            x, y, heading = at(s)
            size = 1.0 - 0.4 * s
            out += leaf((x, y), heading + side * spread, leaf_len * size, leaf_w * size, light, dark, rib)
            if berries and side > 0 and j % 4 == 2:
                bx = x + math.cos(heading - 1.25) * 15 * size
                by = y + math.sin(heading - 1.25) * 15 * size
                out.append(Shape(Path().circle(bx, by, 8 * size), fill=berries[0]))
                out.append(Shape(Path().circle(bx - 2.4 * size, by - 2.4 * size, 2.8 * size), fill=berries[1]))
    heading = at(0.999)[2]
    return out + leaf(centre[-1], heading, leaf_len * 0.62, leaf_w * 0.62, light, dark, rib)


# ----------------------------------------------------------------------------------------------
# Seals

def seal_gold_shapes():
    """A round gold seal on a 600 x 600 field, centre (300, 300), radius 292."""
    cx = cy = 300
    out = []
    teeth = 60
    pts = []
    for i in range(teeth * 2):
        r = 292 if i % 2 == 0 else 270
        a = -math.pi / 2 + math.pi * i / teeth
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    out.append(Shape(Path().poly(pts), fill=gold_metal(20, 20, 580, 580), stroke=GOLD_DEEP, width=1.5))
    out.append(Shape(ring(cx, cy, 258, 244), fill=gold_metal(40, 40, 560, 560, reverse=True), evenodd=True))
    out.append(Shape(Path().circle(cx, cy, 244), fill=Linear(80, 80, 520, 520, stops(
        (0, GOLD_LIGHT), (0.55, GOLD), (1, (190, 142, 46))))))
    out.append(Shape(Path().circle(cx, cy, 244), fill=Radial(210, 190, 230, stops(
        (0, SHEEN, 0.55), (1, SHEEN, 0)))))
    out.append(Shape(Path().circle(cx, cy, 230), stroke=GOLD_DARK, width=3))
    dots = Path()
    for i in range(48):
        a = TAU * i / 48
        dots.circle(cx + 208 * math.cos(a), cy + 208 * math.sin(a), 4.5)
    out.append(Shape(dots, fill=GOLD_DARK))
    out.append(Shape(Path().circle(cx, cy, 186), stroke=GOLD_DARK, width=2))
    out.append(Shape(ring(cx, cy, 170, 156), fill=gold_metal(130, 130, 470, 470), evenodd=True))
    out.append(Shape(Path().circle(cx, cy, 156), fill=Linear(150, 150, 450, 450, stops(
        (0, (186, 138, 42)), (1, GOLD_LIGHT)))))
    out += faceted_star(cx, cy, 118, 47, GOLD_DEEP, GOLD_PALE)
    out.append(Shape(Path().poly(star_points(cx, cy, 118, 47)), stroke=GOLD_DARK, width=1.5))
    return out


def draw_seal_gold():
    d = Drawing("seal-gold", 600, 600, 240, 240, "Gold seal")
    d.add(seal_gold_shapes())
    return d


WAX_LIGHT = (226, 84, 82)
WAX = (172, 26, 36)
WAX_DARK = (104, 8, 18)


def draw_seal_red_wax():
    d = Drawing("seal-red-wax", 600, 600, 240, 240, "Red wax seal")
    rng = rng_for("seal-red-wax")
    cx = cy = 300
    harmonics = [(k, rng.uniform(2.0, 6.0), rng.uniform(0, TAU)) for k in range(3, 9)]
    bulges = [(rng.uniform(0, TAU), rng.uniform(9, 16), rng.uniform(0.10, 0.18)) for _ in range(5)]
    pts = []
    steps = 96
    for i in range(steps):
        a = TAU * i / steps
        r = 262 + sum(amp * math.sin(k * a + ph) for k, amp, ph in harmonics)
        for b_a, b_h, b_w in bulges:
            da = math.atan2(math.sin(a - b_a), math.cos(a - b_a))
            r += b_h * math.exp(-(da / b_w) ** 2)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    blob = Path().smooth(pts)
    d.add(Shape(blob, fill=Radial(250, 235, 340, stops((0, WAX_LIGHT), (0.5, WAX), (1, WAX_DARK)))))
    # the raised rim catches the light at the upper left
    d.add(Shape(Path().arc(cx, cy, 238, math.radians(188), math.radians(262)), stroke=SHEEN, width=14,
                opacity=0.28))
    d.add(Shape(Path().arc(cx, cy, 236, math.radians(20), math.radians(70)), stroke=WAX_DARK, width=12,
                opacity=0.35))
    # the pressed disc: its wall is in shadow at the upper left and lit at the lower right
    d.add(Shape(ring(cx, cy, 204, 188), fill=Linear(160, 160, 440, 440, stops(
        (0, WAX_DARK), (0.5, (150, 20, 30)), (1, WAX_LIGHT))), evenodd=True))
    d.add(Shape(Path().circle(cx, cy, 188), fill=Radial(cx, cy, 190, stops((0, (178, 30, 40)), (1, (150, 20, 30))))))
    # the stamped emblem, raised: shadow to the lower right, light to the upper left, then the face
    emblem = [Shape(Path().circle(cx, cy, 168), stroke=WAX, width=6)]
    dots = Path()
    for i in range(36):
        a = TAU * i / 36
        dots.circle(cx + 146 * math.cos(a), cy + 146 * math.sin(a), 4.5)
    emblem.append(Shape(dots, fill=WAX))
    emblem.append(Shape(Path().poly(star_points(cx, cy, 104, 42)), fill=WAX))
    for dx, colour, op in ((3.5, WAX_DARK, 0.9), (-2.5, (236, 116, 110), 0.85)):
        for s in emblem:
            shifted = s.transformed(translate(dx, dx))
            d.add(Shape(shifted.path, fill=colour if s.fill else None, stroke=colour if s.stroke else None,
                        width=s.width, opacity=op))
    d.add(emblem)
    d.add(faceted_star(cx, cy, 104, 42, (140, 16, 26), (212, 66, 68)))
    return d


# ----------------------------------------------------------------------------------------------
# Ribbons

RIB_DARK = (16, 36, 92)
RIB = (30, 68, 156)
RIB_LIGHT = (86, 132, 214)
CREAM = (248, 242, 224)
CREAM_SHADE = (206, 194, 166)


def ribbon_tail(length, half_w, notch, colours):
    dark, mid, light = colours
    outline = Path().poly([(-half_w, 0), (half_w, 0), (half_w, length), (0, length - notch), (-half_w, length)])
    fill = Linear(-half_w, 0, half_w, 0, stops((0, dark), (0.18, mid), (0.42, light), (0.7, mid), (1, dark)))
    return [Shape(outline, fill=fill)]


def pleated_ring(cx, cy, r_in, r_out, bulge, count, light, dark, edge, shade):
    out = []
    outline = []
    for i in range(count):
        a0 = TAU * i / count - math.pi / 2
        for j in range(8):
            a = a0 + TAU / count * j / 8
            outline.append((cx + (r_out + bulge * math.sin(math.pi * j / 8)) * math.cos(a),
                            cy + (r_out + bulge * math.sin(math.pi * j / 8)) * math.sin(a)))
    out.append(Shape(Path().poly(outline), fill=edge))
    for i in range(count):
        a0 = TAU * i / count - math.pi / 2
        a1 = a0 + TAU / count
        am = (a0 + a1) / 2
        lit = 0.5 + 0.5 * math.cos(am + 3 * math.pi / 4)
        for half, (b0, b1) in enumerate(((a0, am), (am, a1))):
            pts = []
            for j in range(5):
                a = b0 + (b1 - b0) * j / 4
                t = (a - a0) / (a1 - a0)
                r = r_out + bulge * math.sin(math.pi * t) - 1.2
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            pts.append((cx + r_in * math.cos(b1), cy + r_in * math.sin(b1)))
            pts.append((cx + r_in * math.cos(b0), cy + r_in * math.sin(b0)))
            base = light if half == 0 else dark
            out.append(Shape(Path().poly(pts), fill=mix(base, mix(light, dark, 0.5), 0.45 * (1 - lit))))
    # shadow under the next layer, and the outer edge turning away
    out.append(Shape(Path().poly(outline).circle(cx, cy, r_in - 2), fill=shade, evenodd=True))
    return out


def draw_rosette():
    d = Drawing("rosette-ribbon", 600, 760, 240, 304, "Rosette with two ribbon tails")
    cx, cy = 300, 270
    blue = (RIB_DARK, RIB, RIB_LIGHT)
    d.add(ribbon_tail(455, 62, 46, blue), compose(translate(cx, cy), rotation(math.radians(17))))
    d.add(ribbon_tail(440, 62, 46, blue), compose(translate(cx, cy), rotation(math.radians(-13))))
    d.add(pleated_ring(cx, cy, 120, 250, 12, 40, RIB_LIGHT, RIB, RIB_DARK, Radial(cx, cy, 262, stops(
        (0.44, BLACK, 0.4), (0.62, BLACK, 0), (0.9, BLACK, 0), (1, BLACK, 0.2)))))
    d.add(pleated_ring(cx, cy, 100, 160, 8, 30, CREAM, CREAM_SHADE, (170, 156, 124), Radial(cx, cy, 168, stops(
        (0.57, BLACK, 0.3), (0.72, BLACK, 0), (0.93, BLACK, 0), (1, BLACK, 0.12)))))
    d.add(seal_gold_shapes(), compose(translate(cx - 105, cy - 105), scale(210 / 600)))
    return d


def draw_seal_gold_ribbon():
    d = Drawing("seal-gold-ribbon", 600, 760, 240, 304, "Gold seal with ribbon tails")
    cx, cy = 300, 290
    red = (BAN_DARK, BAN, BAN_LIGHT)
    d.add(ribbon_tail(452, 66, 48, red), compose(translate(cx, cy), rotation(math.radians(21))))
    d.add(ribbon_tail(452, 66, 48, red), compose(translate(cx, cy), rotation(math.radians(-21))))
    d.add(seal_gold_shapes(), compose(translate(cx - 270, cy - 270), scale(540 / 600)))
    return d


BAN_DARK = (112, 16, 28)
BAN = (178, 30, 46)
BAN_LIGHT = (218, 76, 86)
BAN_FOLD = (74, 8, 18)


def draw_banner():
    d = Drawing("banner-ribbon", 800, 260, 400, 130, "Banner ribbon")
    sag = 26
    k = sag / 0.75
    for m in (IDENTITY, mirror_x(400)):
        tail = Path().poly([(20, 96), (172, 96), (172, 204), (20, 204), (62, 150)])
        d.add(Shape(tail, fill=Linear(0, 96, 0, 204, stops((0, BAN), (1, BAN_DARK)))), m)
        d.add(Shape(Path().poly([(120, 150), (172, 150), (172, 204)]), fill=BAN_FOLD), m)
    band = Path().move((120, 50)).curve((306.67, 50 + k), (493.33, 50 + k), (680, 50)).line((680, 154))
    band.curve((493.33, 154 + k), (306.67, 154 + k), (120, 154)).close()
    d.add(Shape(band, fill=Linear(0, 50, 0, 154 + sag, stops((0, BAN_LIGHT), (0.3, BAN), (0.72, BAN), (1, BAN_DARK)))))
    for y, op in ((64, 0.55), (140, 0.4)):
        seam = Path().move((120, y)).curve((306.67, y + k), (493.33, y + k), (680, y))
        d.add(Shape(seam, stroke=(250, 200, 196), width=2.5, opacity=op, cap="butt", dash=[12, 8]))
    return d


# ----------------------------------------------------------------------------------------------
# Laurels

LEAF_GREEN = ((120, 160, 74), (70, 112, 46), (44, 76, 30))
LEAF_GOLD = ((238, 202, 108), (186, 138, 44), (128, 90, 22))
BOW = (168, 28, 42)
BOW_DARK = (112, 14, 26)


def wreath_branch_centre(cx, cy, r, a0, a1, steps=200):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


def draw_laurel_wreath():
    d = Drawing("laurel-wreath", 600, 600, 240, 240, "Laurel wreath")
    centre = wreath_branch_centre(300, 292, 222, math.radians(104), math.radians(-62))
    right = branch(centre, 13, 86, 38, LEAF_GREEN, stem_w=(10, 3), spread=0.55,
                   berries=((62, 44, 70), (130, 110, 140)))
    d.add(right)
    d.add(right, mirror_x(300))
    # a bow over the crossing stems
    bx, by = 300, 516
    for m in (IDENTITY, mirror_x(300)):
        d.add(Shape(Path().poly([(bx + 4, by + 6), (bx + 22, by + 6), (bx + 50, by + 62), (bx + 36, by + 54),
                                 (bx + 30, by + 70)]), fill=BOW_DARK), m)
        loop = Path().move((bx + 6, by)).curve((bx + 30, by - 40), (bx + 64, by - 26), (bx + 58, by - 4))
        loop.curve((bx + 54, by + 16), (bx + 26, by + 14), (bx + 6, by + 6)).close()
        d.add(Shape(loop, fill=Linear(bx, by - 30, bx + 60, by + 10, stops((0, (206, 58, 70)), (1, BOW_DARK)))), m)
    d.add(Shape(Path().rect(bx - 13, by - 14, bx + 13, by + 14, 7), fill=Linear(bx, by - 14, bx, by + 14, stops(
        (0, (214, 70, 80)), (1, BOW)))))
    return d


def draw_laurel_branch():
    d = Drawing("laurel-branch", 600, 260, 300, 130, "Laurel branch")
    centre = wreath_branch_centre(300, 1042, 920, math.radians(-106.5), math.radians(-77.5))
    d.add(branch(centre, 8, 92, 36, LEAF_GOLD, stem_w=(9, 3), spread=0.66))
    return d


# ----------------------------------------------------------------------------------------------
# Logo placeholders: the word LOGO drawn from shapes

def logo_letters(x, y, h, sw):
    """Shapes of the letters L, O, G, O with cap height h and stroke width sw, from (x, y) at
    their upper left. Returns (paths, total width)."""
    paths = []
    r = h / 2
    # L
    paths.append(Path().rect(x, y, x + sw, y + h))
    paths.append(Path().rect(x, y + h - sw, x + 0.6 * h, y + h))
    x += 0.6 * h + 0.14 * h
    # O
    paths.append(Path().ellipse(x + r, y + r, r, r).ellipse(x + r, y + r, r - sw, r - sw))
    x += h + 0.12 * h
    # G: a ring open at the upper right, a bar and a spur
    cxg, cyg = x + r, y + r
    g = Path()
    g.arc(cxg, cyg, r, math.radians(-40), math.radians(-360))
    g.arc(cxg, cyg, r - sw, math.radians(-360), math.radians(-40), connect=True).close()
    paths.append(g)
    paths.append(Path().rect(cxg + 0.06 * h, cyg - 0.02 * h, cxg + r, cyg - 0.02 * h + sw * 0.9))
    paths.append(Path().rect(cxg + r - sw, cyg - 0.02 * h, cxg + r, cyg + r * 0.55))
    x += h + 0.12 * h
    # O
    paths.append(Path().ellipse(x + r, y + r, r, r).ellipse(x + r, y + r, r - sw, r - sw))
    x += h
    return paths, x


def letters_centred(cx, cy, h, sw, colour):
    _, width = logo_letters(0, 0, h, sw)
    paths, _ = logo_letters(cx - width / 2, cy - h / 2, h, sw)
    return [Shape(p, fill=colour, evenodd=True) for p in paths]


SLATE_DARK = (70, 78, 90)
SLATE = (104, 112, 124)
SLATE_LIGHT = (226, 229, 234)
PALE = (250, 250, 251)


def draw_logo_round():
    d = Drawing("logo-round", 600, 600, 200, 200, "Round logo placeholder")
    d.add(Shape(Path().circle(300, 300, 288), fill=Linear(0, 40, 0, 560, stops((0, SLATE), (1, SLATE_DARK)))))
    d.add(Shape(Path().circle(300, 300, 262), fill=Linear(0, 60, 0, 540, stops((0, PALE), (1, SLATE_LIGHT)))))
    d.add(Shape(Path().circle(300, 300, 244), stroke=SLATE, width=3))
    d.add(letters_centred(300, 300, 92, 21, SLATE_DARK))
    d.add(Shape(Path().move((200, 376)).line((400, 376)), stroke=SLATE, width=3))
    d.add(Shape(Path().move((200, 224)).line((400, 224)), stroke=SLATE, width=3))
    return d


def draw_logo_square():
    d = Drawing("logo-square", 600, 600, 200, 200, "Square logo placeholder")
    d.add(Shape(Path().rect(20, 20, 580, 580, 64), fill=Linear(0, 20, 0, 580, stops((0, SLATE), (1, SLATE_DARK)))))
    d.add(Shape(Path().rect(48, 48, 552, 552, 42), stroke=(176, 183, 194), width=3))
    d.add(letters_centred(300, 300, 104, 24, PALE))
    return d


# ----------------------------------------------------------------------------------------------
# Frames and ornaments

FRAME_DARK = (120, 86, 26)
FRAME = (156, 116, 40)


def swell(w_end, w_mid, power=0.7):
    """A width profile: thin at both ends, w_mid in the middle."""
    return lambda s: w_end + (w_mid - w_end) * math.sin(math.pi * s) ** power


def scroll_shapes(x, y, heading, length, turn, profile, colour, power=2.5, ball=0.0):
    pts = curl(x, y, heading, length, turn, power=power)
    out = [Shape(Path().poly(polyline_taper(thin(pts, 2), profile)), fill=colour)]
    if ball:
        out.append(Shape(Path().circle(pts[-1][0], pts[-1][1], ball), fill=colour))
    return out


def leaf_outline(base, angle, length, width):
    w = width
    p = Path().move((0, 0)).curve((length * 0.22, -w * 0.78), (length * 0.66, -w * 0.6), (length, 0))
    p.curve((length * 0.66, w * 0.6), (length * 0.22, w * 0.78), (0, 0)).close()
    return p.transformed(compose(translate(*base), rotation(angle)))


SWAP_XY = (0.0, 1.0, 1.0, 0.0, 0.0, 0.0)


def corner_shapes(colour):
    """A corner flourish for the upper left corner of a 300 x 300 field, symmetric about its
    diagonal."""
    half = []
    half += scroll_shapes(40, 16, 0.0, 275, 1.7 * math.pi, swell(1.4, 5.5, 0.6), colour, power=6, ball=3.4)
    half += scroll_shapes(34, 34, math.pi / 4 - 0.28, 215, -1.8 * math.pi, swell(1.8, 6.5, 0.5), colour, power=2.4,
                          ball=4)
    half += scroll_shapes(214, 19, math.radians(168), 64, -1.3 * math.pi, swell(1.0, 3.5, 0.6), colour, power=2,
                          ball=2.4)
    out = list(half)
    out += [s.transformed(SWAP_XY) for s in half]
    out.append(Shape(leaf_outline((36, 36), math.pi / 4, 124, 26), fill=colour))
    out.append(Shape(Path().circle(142, 142, 4), fill=colour))
    out.append(Shape(Path().poly([(10, 24), (24, 10), (38, 24), (24, 38)]), fill=colour))
    return out


def draw_corner():
    d = Drawing("corner-ornament", 300, 300, 150, 150, "Corner ornament (upper left)")
    d.add(corner_shapes(FRAME))
    return d


def draw_frame_ornamental():
    w, h = 848, 600
    d = Drawing("frame-ornamental", w, h, 424, 300, "Ornamental frame")
    d.add(Shape(rect_ring(10, 10, w - 10, h - 10, 9), fill=gold_metal(0, 0, w, h), evenodd=True))
    d.add(Shape(rect_ring(25, 25, w - 25, h - 25, 1.6), fill=FRAME, evenodd=True))
    i = 40
    d.add(Shape(rect_ring(i, i, w - i, h - i, 2.6), fill=FRAME, evenodd=True))
    corner = corner_shapes(FRAME)
    k, e = 0.6, i + 8
    for m in (compose(translate(e, e), scale(k)), compose(translate(w - e, e), scale(-k, k)),
              compose(translate(e, h - e), scale(k, -k)), compose(translate(w - e, h - e), scale(-k, -k))):
        d.add(corner, m)
    for (x, y, a) in ((w / 2, i, 0), (w / 2, h - i, math.pi), (i, h / 2, -math.pi / 2), (w - i, h / 2, math.pi / 2)):
        d.add(centre_ornament(FRAME), compose(translate(x, y), rotation(a)))
    return d


def centre_ornament(colour):
    """A small ornament that sits on a horizontal line at (0, 0), reaching down into the frame."""
    out = [Shape(Path().poly([(-14, 0), (0, -12), (14, 0), (0, 12)]), fill=colour)]
    for side in (1, -1):
        m = scale(side, 1)
        out += [s.transformed(m) for s in scroll_shapes(18, 4, math.radians(8), 70, 1.7 * math.pi, swell(1.2, 4), colour, ball=2.2)]
    out.append(Shape(Path().circle(0, 24, 3.5), fill=colour))
    return out


def draw_frame_double():
    w, h = 848, 600
    d = Drawing("frame-double", w, h, 424, 300, "Double-line frame")
    navy = (32, 50, 92)
    d.add(Shape(rect_ring(14, 14, w - 14, h - 14, 8), fill=navy, evenodd=True))
    d.add(Shape(rect_ring(30, 30, w - 30, h - 30, 2.5), fill=navy, evenodd=True))
    return d


def draw_divider():
    d = Drawing("divider-flourish", 800, 120, 400, 60, "Flourish divider")
    c = FRAME
    half = [Shape(Path().poly(polyline_taper([(420 + 3.0 * i, 60) for i in range(101)], lambda s: 5 - 4 * s)),
                  fill=c)]
    upper = scroll_shapes(424, 56, math.radians(-6), 150, -1.9 * math.pi, swell(1.2, 5.5), c, power=3.2, ball=2.8)
    upper += scroll_shapes(596, 57, math.radians(-172), 60, 1.5 * math.pi, swell(1.0, 3.2), c, power=2.2, ball=2.2)
    half += upper + [s.transformed((1, 0, 0, -1, 0, 120)) for s in upper]
    half.append(Shape(Path().circle(734, 60, 4), fill=c))
    d.add(half)
    d.add(half, mirror_x(400))
    d.add(Shape(Path().poly([(382, 60), (400, 44), (418, 60), (400, 76)]), fill=c))
    return d


# ----------------------------------------------------------------------------------------------

PICTURES = [
    # (painter, PNG width or None)
    (draw_seal_gold, 600),
    (draw_seal_gold_ribbon, None),
    (draw_seal_red_wax, 600),
    (draw_rosette, 600),
    (draw_banner, None),
    (draw_laurel_wreath, 600),
    (draw_laurel_branch, None),
    (draw_logo_round, 600),
    (draw_logo_square, 600),
    (draw_frame_ornamental, None),
    (draw_frame_double, None),
    (draw_corner, None),
    (draw_divider, None),
]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", nargs="*", help="draw only these pictures (names without extension)")
    ap.add_argument("--out", default=OUT_DIR, help="output folder (default: data/Graphics)")
    ap.add_argument("--preview", help="also draw every picture as a PNG into this folder (for looking)")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
    for painter, png_width in PICTURES:
        d = painter()
        if args.only and d.name not in args.only:
            continue
        path = os.path.join(args.out, d.name + ".svg")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(d.svg())
        print("%-24s %8d bytes" % (d.name + ".svg", os.path.getsize(path)))
        if png_width:
            path = os.path.join(args.out, d.name + ".png")
            d.raster(png_width).save(path, "PNG", optimize=True)
            print("%-24s %8d bytes" % (d.name + ".png", os.path.getsize(path)))
        elif args.preview:
            d.raster(600).save(os.path.join(args.preview, d.name + ".png"), "PNG")


if __name__ == "__main__":
    main()
