#!/usr/bin/python3
"""Draws the product background pictures into data/System/Graph.

Every pattern type of data/System/SizeTypes.ini whose Bitmaps entry is not "null" gets one picture
of ONE copy of its product: Width x Height of the size type at 10 pixels per millimetre. Each picture
name has its painter below; the painters work in millimetres, so the catalogue decides the size.
All randomness comes from generators seeded with the picture's name, so running the script again
gives the same pictures.

Needs Python 3 and Pillow (Debian package python3-pil).

    tools/make_graph.py                  # all pictures
    tools/make_graph.py --only CD_Night.jpg --preview /tmp/prev
"""

import argparse
import configparser
import math
import os
import random
import sys
import zlib

from PIL import Image, ImageChops, ImageDraw, ImageFilter

PX_PER_MM = 10      # resolution of the shipped pictures
SUPERSAMPLE = 2     # line art is drawn this many times larger and scaled down (smooth edges)
JPEG_QUALITY = 85

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, "data", "System", "SizeTypes.ini")
GRAPH_DIR = os.path.join(ROOT, "data", "System", "Graph")

TAU = 2 * math.pi


# ----------------------------------------------------------------------------------------------
# Colours and random numbers

def mix(c1, c2, t):
    """Colour between c1 (t = 0) and c2 (t = 1)."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def rgba(c, alpha):
    return (c[0], c[1], c[2], int(round(alpha * 255)))


def hsv(h, s, v):
    """h in turns (0..1), s and v 0..1 -> RGB tuple."""
    h = (h % 1.0) * 6
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (int(r * 255), int(g * 255), int(b * 255))


def rng_for(name, salt=""):
    return random.Random(zlib.crc32((name + "/" + salt).encode("utf-8")))


# ----------------------------------------------------------------------------------------------
# Geometry in millimetres

def rotate(points, angle, cx=0.0, cy=0.0):
    ca, sa = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in points]


def place(points, x0, y0, sx=1.0, sy=1.0):
    return [(x0 + sx * x, y0 + sy * y) for x, y in points]


def curl(x, y, heading, length, turn, power=2.5, steps=160):
    """A stroke whose curvature grows along it (an Euler-spiral scroll): it starts almost straight
    and winds up at its end. turn is the total turning in radians (sign = direction)."""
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


def leaf_shape(length, width, steps=24):
    """A pointed leaf along +x from the origin."""
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        hw = width / 2 * math.sin(math.pi * t) ** 0.9 * (1.0 - 0.25 * t)
        left.append((t * length, -hw))
        right.append((t * length, hw))
    return left + right[::-1]


def ellipse_points(cx, cy, rx, ry, angle=0.0, steps=48):
    pts = [(cx + rx * math.cos(TAU * i / steps), cy + ry * math.sin(TAU * i / steps)) for i in range(steps)]
    return rotate(pts, angle, cx, cy) if angle else pts


def rounded_rect_path(x0, y0, x1, y1, r, step=0.05):
    """Points (x, y, nx, ny) around a rounded rectangle, evenly spaced by arc length, with the
    outward normal; clockwise starting at the top edge."""
    w, h = x1 - x0, y1 - y0
    straight = [w - 2 * r, h - 2 * r, w - 2 * r, h - 2 * r]
    arc = math.pi / 2 * r
    total = sum(straight) + 4 * arc
    n = max(8, int(total / step))
    out = []
    for i in range(n):
        s = total * i / n
        for side in range(4):
            if s < straight[side]:
                if side == 0:
                    out.append((x0 + r + s, y0, 0.0, -1.0))
                elif side == 1:
                    out.append((x1, y0 + r + s, 1.0, 0.0))
                elif side == 2:
                    out.append((x1 - r - s, y1, 0.0, 1.0))
                else:
                    out.append((x0, y1 - r - s, -1.0, 0.0))
                break
            s -= straight[side]
            if s < arc:
                a = s / r if r > 0 else 0.0
                cx, cy, a0 = [(x1 - r, y0 + r, -math.pi / 2), (x1 - r, y1 - r, 0.0),
                              (x0 + r, y1 - r, math.pi / 2), (x0 + r, y0 + r, math.pi)][side]
                nx, ny = math.cos(a0 + a), math.sin(a0 + a)
                out.append((cx + r * nx, cy + r * ny, nx, ny))
                break
            s -= arc
    return out, total


# ----------------------------------------------------------------------------------------------
# The drawing surface

class Pic:
    """An RGB picture of w x h millimetres, drawn at PX_PER_MM * SUPERSAMPLE pixels per mm."""

    def __init__(self, w_mm, h_mm, background=(255, 255, 255)):
        self.w, self.h = w_mm, h_mm
        self.out_size = (int(round(w_mm * PX_PER_MM)), int(round(h_mm * PX_PER_MM)))
        self.k = PX_PER_MM * SUPERSAMPLE
        self.size = (self.out_size[0] * SUPERSAMPLE, self.out_size[1] * SUPERSAMPLE)
        self.img = Image.new("RGB", self.size, background)
        self.draw = ImageDraw.Draw(self.img)
        self.layer = None

    # -- units
    def px(self, v):
        return v * self.k

    def pts(self, points):
        k = self.k
        return [(x * k, y * k) for x, y in points]

    # -- translucent drawing: everything between begin_layer and end_layer is blended at once
    def begin_layer(self, tint=(255, 255, 255)):
        """tint: colour of the layer's transparent pixels, which a blur mixes into the edges."""
        self.layer = Image.new("RGBA", self.size, tint + (0,))
        self.draw = ImageDraw.Draw(self.layer)

    def end_layer(self, opacity=1.0, blur_mm=0.0):
        layer = self.layer
        if blur_mm:
            layer = layer.filter(ImageFilter.GaussianBlur(self.px(blur_mm)))
        if opacity < 1.0:
            a = layer.getchannel("A").point(lambda v: int(v * opacity))
            layer.putalpha(a)
        base = self.img.convert("RGBA")
        base.alpha_composite(layer)
        self.img = base.convert("RGB")
        self.layer = None
        self.draw = ImageDraw.Draw(self.img)

    # -- primitives (all lengths in mm)
    def line(self, points, colour, width, closed=False):
        p = self.pts(points)
        if closed:
            p = p + p[:1]
        self.draw.line(p, fill=colour, width=max(1, int(round(self.px(width)))), joint="curve")

    def polygon(self, points, colour, outline=None, width=0.0):
        self.draw.polygon(self.pts(points), fill=colour)
        if outline is not None:
            self.line(points, outline, width, closed=True)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0.0):
        box = [self.px(cx - r), self.px(cy - r), self.px(cx + r), self.px(cy + r)]
        self.draw.ellipse(box, fill=fill, outline=outline,
                          width=max(1, int(round(self.px(width)))) if outline is not None else 0)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0.0):
        box = [self.px(x0), self.px(y0), self.px(x1), self.px(y1)]
        self.draw.rectangle(box, fill=fill, outline=outline,
                            width=max(1, int(round(self.px(width)))) if outline is not None else 0)

    def taper(self, points, colour, w0, w1):
        """A calligraphic stroke whose width goes from w0 to w1 along it."""
        n = len(points)
        if n < 2:
            return
        left, right = [], []
        for i, (x, y) in enumerate(points):
            xa, ya = points[max(0, i - 1)]
            xb, yb = points[min(n - 1, i + 1)]
            dx, dy = xb - xa, yb - ya
            d = math.hypot(dx, dy) or 1.0
            nx, ny = -dy / d, dx / d
            w = (w0 + (w1 - w0) * i / (n - 1)) / 2
            left.append((x + nx * w, y + ny * w))
            right.append((x - nx * w, y - ny * w))
        self.polygon(left + right[::-1], colour)

    def paste_full(self, image):
        """Puts an image of the final size (or any size) under everything drawn later."""
        self.img = image.convert("RGB").resize(self.size, Image.BICUBIC)
        self.draw = ImageDraw.Draw(self.img)

    def result(self):
        return self.img.resize(self.out_size, Image.LANCZOS)


# ----------------------------------------------------------------------------------------------
# Fields and textures (computed small, then scaled up smoothly)

def field(w_px, h_px, fn, cell):
    """Evaluates fn(u, v) -> RGB on a grid of cell x cell pixels over a picture of w_px x h_px
    (u, v in 0..1) and scales it up."""
    gw, gh = max(2, w_px // cell + 2), max(2, h_px // cell + 2)
    small = Image.new("RGB", (gw, gh))
    small.putdata([fn(i / (gw - 1), j / (gh - 1)) for j in range(gh) for i in range(gw)])
    return small.resize((w_px, h_px), Image.BICUBIC)


def value_noise(rng, w_px, h_px, cell):
    """Smooth random values (L image, 0..255) with features about cell pixels across."""
    gw, gh = max(2, w_px // cell + 2), max(2, h_px // cell + 2)
    small = Image.frombytes("L", (gw, gh), rng.randbytes(gw * gh))
    return small.resize((w_px, h_px), Image.BICUBIC)


def fractal_noise(rng, w_px, h_px, cells):
    """Octaves of value noise mixed with halving weights."""
    acc = None
    weight = 1.0
    total = 0.0
    for cell in cells:
        n = value_noise(rng, w_px, h_px, cell)
        if acc is None:
            acc = n
        else:
            acc = Image.blend(acc, n, weight / (total + weight))
        total += weight
        weight *= 0.55
    return acc


def tint(gray, dark, light):
    """Maps a grey image onto the colours dark (0) .. light (255)."""
    return Image.merge("RGB", [gray.point(lambda v, a=a, b=b: int(a + (b - a) * v / 255))
                               for a, b in zip(dark, light)])


def grain(img, rng, amount):
    """Adds fine paper grain of +-amount levels."""
    w, h = img.size
    noise = Image.frombytes("L", (w, h), rng.randbytes(w * h)).filter(ImageFilter.GaussianBlur(0.6))
    lo = noise.point(lambda v: max(0, int((128 - v) * amount / 40)))
    hi = noise.point(lambda v: max(0, int((v - 128) * amount / 40)))
    img = ImageChops.subtract(img, Image.merge("RGB", [lo] * 3))
    return ImageChops.add(img, Image.merge("RGB", [hi] * 3))


def paper(pic, colour, rng, amount=3.0):
    """Fills the picture with paper of the colour with a light grain."""
    w, h = pic.out_size
    base = Image.new("RGB", (w, h), colour)
    mottle = value_noise(rng, w, h, 180)
    base = ImageChops.subtract(base, Image.merge("RGB", [mottle.point(lambda v: int(v * amount / 255))] * 3))
    base = grain(base, rng, amount)
    pic.paste_full(base)


# ----------------------------------------------------------------------------------------------
# Ornaments

def guilloche_band(pic, x0, y0, x1, y1, r, amp, wavelength, strands, colour, width, harmonic=0.35):
    """Interlaced wave lines running round a rounded rectangle (the centre line of the band)."""
    path, total = rounded_rect_path(x0, y0, x1, y1, r, step=0.08)
    waves = max(3, int(round(total / wavelength)))
    for j in range(strands):
        ph = TAU * j / strands
        pts = []
        for i, (x, y, nx, ny) in enumerate(path):
            t = TAU * waves * i / len(path)
            off = amp * ((1 - harmonic) * math.sin(t + ph) + harmonic * math.sin(2 * t - ph))
            pts.append((x + nx * off, y + ny * off))
        pic.line(pts, colour, width, closed=True)


def rosette(pic, cx, cy, r0, amp, lobes, copies, colour, width, inner=0.0):
    """A guilloche rosette: copies of a lobed ring, each turned a little further."""
    steps = max(360, lobes * 40)
    for c in range(copies):
        rot = TAU * c / (copies * lobes)
        pts = []
        for i in range(steps):
            a = TAU * i / steps
            rr = r0 + amp * math.sin(lobes * a) + inner * math.sin(3 * lobes * a)
            pts.append((cx + rr * math.cos(a + rot), cy + rr * math.sin(a + rot)))
        pic.line(pts, colour, width, closed=True)


def spirograph(pic, cx, cy, big, small, d, colour, width, rot=0.0):
    """A hypotrochoid, closed after as many turns as it needs."""
    g = math.gcd(int(round(big)), int(round(small)))
    turns = int(round(small)) // g
    steps = 220 * turns
    pts = []
    for i in range(steps):
        t = TAU * turns * i / steps
        x = (big - small) * math.cos(t) + d * math.cos((big - small) / small * t)
        y = (big - small) * math.sin(t) - d * math.sin((big - small) / small * t)
        pts.append((x, y))
    scale = 1.0 / (big - small + d)
    pts = rotate([(x * scale, y * scale) for x, y in pts], rot)
    return pts


def medallion(pic, cx, cy, radius, colour, fine, paper_colour):
    """A round guilloche seal."""
    pic.circle(cx, cy, radius, outline=colour, width=radius * 0.025)
    pic.circle(cx, cy, radius * 0.93, outline=colour, width=radius * 0.01)
    rosette(pic, cx, cy, radius * 0.78, radius * 0.1, 18, 4, fine, radius * 0.006)
    pts = spirograph(pic, cx, cy, 96, 36, 30, fine, 0)
    pic.line(place(pts, cx, cy, radius * 0.62, radius * 0.62), fine, radius * 0.006, closed=True)
    pic.circle(cx, cy, radius * 0.28, fill=paper_colour, outline=colour, width=radius * 0.015)
    rosette(pic, cx, cy, radius * 0.2, radius * 0.04, 12, 3, colour, radius * 0.006)


def corner_flourish(pic, cx, cy, sx, sy, size, colour, weight, leaves=True, leaf_colour=None):
    """A scroll ornament in a corner at (cx, cy) growing inwards (sx, sy = +1 or -1 give the
    direction); symmetric about the corner's diagonal."""
    leaf_colour = leaf_colour or colour

    def put(pts):
        return place(pts, cx, cy, sx, sy)

    def mirror(pts):
        return [(y, x) for x, y in pts]

    # a long scroll along each edge that sweeps inwards and winds up, and a shorter one inside
    # it winding the other way
    outer = curl(0.05 * size, 0.035 * size, 0.0, 0.95 * size, 1.8 * math.pi, power=1.8, steps=220)
    inner = curl(0.10 * size, 0.10 * size, 0.55, 0.5 * size, -1.6 * math.pi, power=1.6, steps=160)
    for pts, w0, w1 in ((outer, weight, 0.22 * weight), (inner, 0.75 * weight, 0.2 * weight)):
        pic.taper(put(pts), colour, w0, w1)
        pic.taper(put(mirror(pts)), colour, w0, w1)
    # a three-leaf bud on the diagonal
    for ang, length, width, dist in ((math.pi / 4, 0.26, 0.10, 0.10), (math.pi / 4 - 0.6, 0.16, 0.06, 0.12),
                                     (math.pi / 4 + 0.6, 0.16, 0.06, 0.12)):
        shape = rotate(leaf_shape(length * size, width * size), ang)
        ox = oy = dist * size * math.sqrt(0.5)
        pic.polygon(put([(ox + x, oy + y) for x, y in shape]), leaf_colour)
    if leaves:
        for t in (0.35, 0.55):
            k = int(t * (len(outer) - 1))
            (xa, ya), (xb, yb) = outer[k], outer[k + 1]
            shape = rotate(leaf_shape(0.11 * size, 0.045 * size), math.atan2(yb - ya, xb - xa) - 0.9)
            leaf = [(xa + x, ya + y) for x, y in shape]
            pic.polygon(put(leaf), leaf_colour)
            pic.polygon(put(mirror(leaf)), leaf_colour)
    pic.circle(cx + sx * 0.045 * size, cy + sy * 0.045 * size, weight * 1.3, fill=colour)


def four_corners(pic, inset, fn):
    for sx, sy, cx, cy in ((1, 1, inset, inset), (-1, 1, pic.w - inset, inset),
                           (1, -1, inset, pic.h - inset), (-1, -1, pic.w - inset, pic.h - inset)):
        fn(cx, cy, sx, sy)


def laurel_branch(pic, x, y, heading, length, bend, leaf_len, colour, stem_colour, flip=1, leaves=14):
    """A branch of paired leaves along a gently bending stem."""
    stem = curl(x, y, heading, length, bend, power=1.0, steps=120)
    pic.taper(stem, stem_colour, leaf_len * 0.09, leaf_len * 0.04)
    n = len(stem)
    for i in range(leaves):
        t = 0.08 + 0.9 * i / leaves
        k = min(n - 2, int(t * (n - 1)))
        (xa, ya), (xb, yb) = stem[k], stem[k + 1]
        h = math.atan2(yb - ya, xb - xa)
        size = leaf_len * (1.0 - 0.45 * t)
        for side in (-1, 1):
            ang = h + side * 0.75
            shape = rotate(leaf_shape(size, size * 0.42), ang)
            pic.polygon([(xa + px, ya + py) for px, py in shape], colour)
    tip = stem[-1]
    shape = rotate(leaf_shape(leaf_len * 0.6, leaf_len * 0.26), math.atan2(stem[-1][1] - stem[-4][1], stem[-1][0] - stem[-4][0]))
    pic.polygon([(tip[0] + px, tip[1] + py) for px, py in shape], colour)


def waves(pic, y_base, amp, wavelength, phase, colour, top=False, tilt=0.0):
    """A filled area below (or above) a sine line across the picture."""
    pts = []
    steps = 240
    for i in range(steps + 1):
        x = pic.w * i / steps
        y = y_base + amp * math.sin(TAU * x / wavelength + phase) + tilt * (x / pic.w - 0.5)
        pts.append((x, y))
    edge = -1.0 if top else pic.h + 1.0
    pic.polygon(pts + [(pic.w + 1, edge), (-1, edge)], colour)
    return pts


def flower(pic, cx, cy, r, petals, colour, centre, rot=0.0, light=None):
    light = light or mix(colour, (255, 255, 255), 0.35)
    for i in range(petals):
        a = rot + TAU * i / petals
        shape = rotate(leaf_shape(r, r * 0.75), a)
        pic.polygon([(cx + x, cy + y) for x, y in shape], colour)
        shape = rotate(leaf_shape(r * 0.7, r * 0.38), a)
        pic.polygon([(cx + x, cy + y) for x, y in shape], light)
    pic.circle(cx, cy, r * 0.22, fill=centre)


def deco_fan(pic, cx, cy, r, colour, width, rays=9, up=True):
    """An art-deco fan: rays and arcs above (or below) a point."""
    s = -1 if up else 1
    for i in range(rays):
        a = math.pi * (i + 0.5) / rays
        pic.line([(cx, cy), (cx + r * math.cos(a), cy + s * r * math.sin(a))], colour, width)
    for k in (0.45, 0.75, 1.0):
        pts = [(cx + r * k * math.cos(math.pi * i / 60), cy + s * r * k * math.sin(math.pi * i / 60)) for i in range(61)]
        pic.line(pts, colour, width * (1.6 if k == 1.0 else 1.0))


def disc_cut(pic, outer_r, hole_r, colour=(255, 255, 255), outline=None, width=0.0):
    """Paints everything outside a disc and inside its centre hole in the colour."""
    mask = Image.new("L", pic.size, 255)
    d = ImageDraw.Draw(mask)
    cx, cy = pic.px(pic.w / 2), pic.px(pic.h / 2)
    d.ellipse([cx - pic.px(outer_r), cy - pic.px(outer_r), cx + pic.px(outer_r), cy + pic.px(outer_r)], fill=0)
    d.ellipse([cx - pic.px(hole_r), cy - pic.px(hole_r), cx + pic.px(hole_r), cy + pic.px(hole_r)], fill=255)
    pic.img.paste(colour, (0, 0), mask)
    if outline is not None:
        pic.circle(pic.w / 2, pic.h / 2, outer_r, outline=outline, width=width)
        pic.circle(pic.w / 2, pic.h / 2, hole_r, outline=outline, width=width)


# ----------------------------------------------------------------------------------------------
# Painters: each takes the picture name and the size in mm and returns the finished picture

def diploma(name, w, h, paper_colour, frame, fine, ornament, band=None, watermark=None, seal=True):
    """Diploma and certificate borders. The measures follow the shorter side, so the same design
    suits A4 and A5, portrait and landscape."""
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, paper_colour, rng)
    u = min(w, h) / 210.0
    if watermark:
        pic.begin_layer()
        r = min(w, h) * 0.3
        rosette(pic, w / 2, h / 2, r, r * 0.12, 16, 6, rgba(watermark, 1), 0.25 * u)
        pts = spirograph(pic, 0, 0, 105, 40, 34, None, 0)
        pic.line(place(pts, w / 2, h / 2, r * 0.75, r * 0.75), rgba(watermark, 1), 0.2 * u, closed=True)
        pic.end_layer(opacity=0.16)
    m_out, m_in = 9 * u, 21 * u
    if band:
        pic.rect(0, 0, w, h, fill=band)
        pic.rect(m_out, m_out, w - m_out, h - m_out, fill=paper_colour)
        pic.rect(m_out - 2.2 * u, m_out - 2.2 * u, w - m_out + 2.2 * u, h - m_out + 2.2 * u, outline=frame, width=0.35 * u)
        # the band was painted over the grain: give the inner paper its grain back
        inner = grain(Image.new("RGB", pic.out_size, paper_colour), rng, 3.0).resize(pic.size, Image.BICUBIC)
        mask = Image.new("L", pic.size, 0)
        ImageDraw.Draw(mask).rectangle([pic.px(m_out), pic.px(m_out), pic.px(w - m_out), pic.px(h - m_out)], fill=255)
        pic.img.paste(inner, (0, 0), mask)
        pic.draw = ImageDraw.Draw(pic.img)
    pic.rect(m_out, m_out, w - m_out, h - m_out, outline=frame, width=0.9 * u)
    pic.rect(m_out + 1.6 * u, m_out + 1.6 * u, w - m_out - 1.6 * u, h - m_out - 1.6 * u, outline=frame, width=0.25 * u)
    mid = (m_out + m_in) / 2 + 0.6 * u
    guilloche_band(pic, mid, mid, w - mid, h - mid, 4 * u, 2.4 * u, 10 * u, 6, fine, 0.16 * u)
    guilloche_band(pic, mid, mid, w - mid, h - mid, 4 * u, 1.3 * u, 5 * u, 3, frame, 0.12 * u, harmonic=0.0)
    if ornament != "rosette":
        for x in (mid, w - mid):
            for y in (mid, h - mid):
                pic.circle(x, y, 4.2 * u, fill=paper_colour, outline=frame, width=0.4 * u)
                rosette(pic, x, y, 2.5 * u, 0.9 * u, 7, 3, fine, 0.12 * u)
                pic.circle(x, y, 0.9 * u, fill=frame)
    pic.rect(m_in, m_in, w - m_in, h - m_in, outline=frame, width=0.45 * u)
    pic.rect(m_in + 1.3 * u, m_in + 1.3 * u, w - m_in - 1.3 * u, h - m_in - 1.3 * u, outline=fine, width=0.15 * u)
    if ornament == "flourish":
        four_corners(pic, m_in + 2.5 * u,
                     lambda cx, cy, sx, sy: corner_flourish(pic, cx, cy, sx, sy, 42 * u, frame, 1.1 * u))
        # a small crest at the top
        cx, cy = w / 2, m_in + 9 * u
        for sx in (1, -1):
            pts = curl(cx + sx * 2 * u, cy, 0.0 if sx > 0 else math.pi, 30 * u, sx * 1.8 * math.pi, power=3.0)
            pic.taper(pts, frame, 1.0 * u, 0.25 * u)
        diamond = [(cx, cy - 4 * u), (cx + 3 * u, cy), (cx, cy + 4 * u), (cx - 3 * u, cy)]
        pic.polygon(diamond, frame)
    elif ornament == "rosette":
        def corner_box(cx, cy, sx, sy):
            s = 16 * u
            x0, y0 = cx, cy
            x1, y1 = cx + sx * s, cy + sy * s
            pic.rect(min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1), fill=paper_colour, outline=frame, width=0.45 * u)
            rosette(pic, (x0 + x1) / 2, (y0 + y1) / 2, 4.6 * u, 1.6 * u, 8, 4, fine, 0.15 * u)
            pic.circle((x0 + x1) / 2, (y0 + y1) / 2, 1.4 * u, fill=frame)
        four_corners(pic, m_out + 1.6 * u, corner_box)
    elif ornament == "laurel":
        def sprig(cx, cy, sx, sy):
            laurel_branch(pic, cx, cy, math.atan2(sy, sx) - 0.35 * sx * sy, 26 * u, 0.5 * sx * sy, 5 * u, fine, frame, leaves=7)
        four_corners(pic, m_in + 3 * u, sprig)
    if seal:
        r = 17 * u
        cx, cy = w / 2, h - m_in - r - 9 * u
        if ornament == "laurel":
            for side in (-1, 1):
                laurel_branch(pic, cx + side * 3 * u, cy + r + 3 * u,
                              -math.pi / 2 + side * 1.07, 46 * u, -side * 1.9, 7 * u, fine, frame, leaves=13)
            ribbon = [(cx - 9 * u, cy + r + 1 * u), (cx + 9 * u, cy + r + 1 * u), (cx + 13 * u, cy + r + 8 * u),
                      (cx + 9 * u, cy + r + 7 * u), (cx, cy + r + 4 * u), (cx - 9 * u, cy + r + 7 * u), (cx - 13 * u, cy + r + 8 * u)]
            pic.polygon(ribbon, (170, 40, 45))
            pic.circle(cx, cy + r + 3 * u, 2.4 * u, fill=(140, 30, 35))
        else:
            medallion(pic, cx, cy, r, frame, fine, paper_colour)
    return pic.result()


def certificate_azure(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (252, 253, 255), rng, 2.0)
    deep, light = (0, 98, 168), (96, 178, 232)
    head = 0.19 * h
    pic.paste_full(field(pic.out_size[0], pic.out_size[1],
                         lambda u, v: mix(deep, light, min(1.0, u * 0.7 + v * 2.0)), 40))
    # the header gradient is clipped to a wave; below it the paper shows again
    body = Image.new("RGB", pic.out_size, (252, 253, 255))
    body = grain(body, rng, 2.0).resize(pic.size, Image.BICUBIC)
    mask = Image.new("L", pic.size, 0)
    d = ImageDraw.Draw(mask)
    pts = [(pic.px(w * i / 200), pic.px(head + 6 * math.sin(TAU * i / 200 * 1.2 + 0.6))) for i in range(201)]
    d.polygon(pts + [(pic.size[0], pic.size[1]), (0, pic.size[1])], fill=255)
    pic.img.paste(body, (0, 0), mask)
    pic.draw = ImageDraw.Draw(pic.img)
    pic.begin_layer()
    for k, (a, ph) in enumerate(((5, 1.4), (7, 2.3), (4, 3.3))):
        pts = [(w * i / 200, head + 3 + 4 * k + a * math.sin(TAU * i / 200 * (1.1 + 0.2 * k) + ph)) for i in range(201)]
        pic.line(pts, rgba(light, 0.9), 0.5 + 0.3 * k)
    waves(pic, h - 10, 3.5, w * 0.9, 0.8, rgba(light, 0.45))
    waves(pic, h - 6, 2.5, w * 0.7, 2.2, rgba(deep, 0.55))
    pic.end_layer()
    guilloche_band(pic, 8, head + 14, w - 8, h - 16, 3, 1.2, 6, 4, (150, 196, 230), 0.12)
    rosette(pic, w / 2, head / 2 + 1, 9, 2.5, 10, 5, (225, 240, 252), 0.18)
    medallion(pic, w / 2, h - 38, 13, deep, light, (252, 253, 255))
    return pic.result()


def certificate_bronze(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    cream, bronze, dark = (251, 246, 234), (178, 122, 62), (122, 78, 34)
    paper(pic, cream, rng)
    m = 7
    pic.rect(m, m, w - m, h - m, outline=bronze, width=0.5)
    pic.rect(m + 2, m + 2, w - m - 2, h - m - 2, outline=bronze, width=0.15)

    def bracket(cx, cy, sx, sy):
        # stepped art-deco corner
        for k, L in enumerate((34, 26, 18)):
            off = 2 + 2.2 * k
            pts = [(cx + sx * off, cy + sy * (off + L)), (cx + sx * off, cy + sy * off), (cx + sx * (off + L), cy + sy * off)]
            pic.line(pts, dark if k == 0 else bronze, 1.1 if k == 0 else 0.4)
        s = 9
        pic.polygon([(cx + sx * 9, cy + sy * 9), (cx + sx * (9 + s), cy + sy * 9), (cx + sx * 9, cy + sy * (9 + s))], bronze)
        rosette(pic, cx + sx * 22, cy + sy * 22, 3.2, 1.1, 6, 3, bronze, 0.15)
    four_corners(pic, m, bracket)
    cx = w / 2
    for y, up in ((m + 6, False), (h - m - 6, True)):
        deco_fan(pic, cx, y, 11, bronze, 0.25, rays=11, up=up)
    medallion(pic, cx, h - 46, 14, dark, bronze, cream)
    return pic.result()


def certificate_ribbon(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    cream, gold, red, dark_red = (254, 251, 243), (190, 148, 60), (178, 30, 40), (120, 16, 26)
    paper(pic, cream, rng)
    pic.rect(6, 6, w - 6, h - 6, outline=gold, width=0.7)
    pic.rect(8, 8, w - 8, h - 8, outline=gold, width=0.2)
    x0, x1 = 20, 34
    pic.rect(x0, 0, x1, h, fill=red)
    pic.rect(x0 - 0.8, 0, x0, h, fill=gold)
    pic.rect(x1, 0, x1 + 0.8, h, fill=gold)
    pic.begin_layer()
    for k in range(6):
        pic.line([(x0 + 1.5 + 2.2 * k, 0), (x0 + 1.5 + 2.2 * k, h)], rgba(dark_red, 0.35), 0.3)
    pic.end_layer()
    # the seal with its tails
    cx, cy, r = (x0 + x1) / 2, h * 0.66, 15
    for side in (-1, 1):
        tail = [(cx + side * 3, cy), (cx + side * 11, cy + 30), (cx + side * 7, cy + 27), (cx + side * 4, cy + 33), (cx - side * 2, cy + 6)]
        pic.polygon(tail, dark_red if side < 0 else red)
    teeth = []
    for i in range(72):
        a = TAU * i / 72
        rr = r if i % 2 == 0 else r * 0.9
        teeth.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    pic.polygon(teeth, gold)
    pic.circle(cx, cy, r * 0.78, fill=(214, 176, 84), outline=(150, 110, 35), width=0.3)
    rosette(pic, cx, cy, r * 0.5, r * 0.12, 12, 4, (150, 110, 35), 0.12)
    pic.circle(cx, cy, r * 0.22, fill=gold)
    guilloche_band(pic, 42, 14, w - 14, h - 14, 3, 1.0, 7, 3, mix(gold, cream, 0.4), 0.12)
    return pic.result()


def certificate_guilloche(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    base, green, dark = (244, 249, 242), (120, 170, 120), (40, 100, 60)
    paper(pic, base, rng, 2.0)
    pic.begin_layer()
    # banknote-like background: families of interlaced waves across the sheet
    for fam, (amp, wl, col) in enumerate(((3.2, 26, green), (2.0, 17, mix(green, (90, 140, 190), 0.5)))):
        for k in range(int(h / 1.6)):
            y = k * 1.6 + fam * 0.8
            ph = k * 0.35 + fam
            pts = [(w * i / 300, y + amp * math.sin(TAU * (w * i / 300) / wl + ph)) for i in range(301)]
            pic.line(pts, rgba(col, 1.0), 0.1)
    pic.end_layer(opacity=0.22)
    # keep the middle calm for the text
    pic.begin_layer(tint=base)
    pic.rect(34, 30, w - 34, h - 30, fill=rgba(base, 1))
    pic.end_layer(opacity=0.8, blur_mm=6)
    pic.rect(7, 7, w - 7, h - 7, outline=dark, width=0.8)
    guilloche_band(pic, 11, 11, w - 11, h - 11, 2, 1.8, 8, 5, green, 0.15)
    pic.rect(15, 15, w - 15, h - 15, outline=dark, width=0.3)
    for cx in (27, w - 27):
        rosette(pic, cx, h / 2, 9, 3, 14, 5, dark, 0.14)
        rosette(pic, cx, h / 2, 5, 1.5, 9, 3, green, 0.12)
    return pic.result()


def a4_waves(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (253, 254, 255), rng, 1.5)
    pic.begin_layer()
    for k, (y, a, wl, ph, col, alpha) in enumerate((
            (30, 9, 240, 0.4, (20, 110, 190), 0.55), (26, 7, 180, 2.1, (40, 170, 200), 0.45),
            (20, 6, 300, 4.0, (10, 70, 150), 0.6))):
        waves(pic, y, a, wl, ph, rgba(col, alpha), top=True)
    for k, (y, a, wl, ph, col, alpha) in enumerate((
            (h - 26, 8, 260, 1.0, (20, 110, 190), 0.5), (h - 20, 6, 170, 3.0, (40, 170, 200), 0.45),
            (h - 14, 5, 320, 5.0, (10, 70, 150), 0.6))):
        waves(pic, y, a, wl, ph, rgba(col, alpha))
    pic.end_layer()
    for k in range(3):
        pts = [(w * i / 240, 38 + 2.2 * k + 6 * math.sin(TAU * (w * i / 240) / 250 + 0.9 + 0.3 * k)) for i in range(241)]
        pic.line(pts, (120, 180, 225), 0.2)
        pts = [(w * i / 240, h - 33 - 2.2 * k + 5 * math.sin(TAU * (w * i / 240) / 230 + 2.0 + 0.3 * k)) for i in range(241)]
        pic.line(pts, (120, 180, 225), 0.2)
    return pic.result()


def a4_ornament(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    cream, wine, soft = (253, 250, 245), (118, 26, 44), (176, 110, 120)
    paper(pic, cream, rng, 2.0)
    m = 12
    pic.rect(m, m, w - m, h - m, outline=wine, width=0.6)
    pic.rect(m + 2.5, m + 2.5, w - m - 2.5, h - m - 2.5, outline=soft, width=0.2)
    four_corners(pic, m + 3.5, lambda cx, cy, sx, sy: corner_flourish(pic, cx, cy, sx, sy, 30, wine, 0.9, leaf_colour=soft))
    # small motifs in the middle of each side
    for cx, cy, a in ((w / 2, m, 0), (w / 2, h - m, math.pi), (m, h / 2, -math.pi / 2), (w - m, h / 2, math.pi / 2)):
        pic.circle(cx, cy, 3.2, fill=cream, outline=wine, width=0.4)
        flower(pic, cx, cy, 2.6, 6, soft, wine)
    return pic.result()


def a4_letterhead(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    navy, teal = (22, 48, 92), (30, 140, 150)
    paper(pic, (255, 255, 255), rng, 0.8)
    band = 24
    grad = field(pic.out_size[0], int(band * PX_PER_MM), lambda u, v: mix(navy, teal, u ** 1.3), 30)
    img = pic.img.resize(pic.out_size)
    img.paste(grad, (0, 0))
    pic.paste_full(img)
    pic.begin_layer()
    for k in range(14):
        x = w * 0.55 + k * 6
        pic.polygon([(x, 0), (x + 4, 0), (x - 18, band), (x - 22, band)], rgba((255, 255, 255), 0.05 + 0.01 * k))
    pic.end_layer()
    pic.rect(0, band, w, band + 1.2, fill=(230, 160, 40))
    pic.rect(18, h - 20, w - 18, h - 19.7, fill=teal)
    pic.rect(18, h - 19.2, 60, h - 18.6, fill=navy)
    return pic.result()


def a4_landscape_frame(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    ivory, gold, black = (252, 249, 240), (186, 146, 64), (38, 36, 40)
    paper(pic, ivory, rng, 2.0)
    m = 10
    pic.rect(m, m, w - m, h - m, outline=black, width=1.0)
    pic.rect(m + 2, m + 2, w - m - 2, h - m - 2, outline=gold, width=0.35)
    pic.rect(m + 3.2, m + 3.2, w - m - 3.2, h - m - 3.2, outline=gold, width=0.15)

    def corner(cx, cy, sx, sy):
        for k in range(4):
            L = 30 - 6 * k
            off = 5 + 2 * k
            pic.line([(cx + sx * off, cy + sy * (off + L)), (cx + sx * off, cy + sy * off), (cx + sx * (off + L), cy + sy * off)],
                     gold if k else black, 0.3 if k else 0.8)
        pic.polygon([(cx + sx * 15, cy + sy * 15), (cx + sx * 19, cy + sy * 15), (cx + sx * 15, cy + sy * 19)], gold)
    four_corners(pic, m, corner)
    deco_fan(pic, w / 2, m + 3.2, 16, gold, 0.25, rays=13, up=False)
    deco_fan(pic, w / 2, h - m - 3.2, 16, gold, 0.25, rays=13, up=True)
    for cx in (m + 3.2, w - m - 3.2):
        pts = [(cx, h / 2 - 10), (cx + (6 if cx < w / 2 else -6), h / 2), (cx, h / 2 + 10)]
        pic.polygon(pts, gold)
    return pic.result()


def card_blue_wave(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (255, 255, 255), rng, 0.8)
    pic.begin_layer()
    waves(pic, h - 12, 3.0, 70, 0.5, rgba((120, 190, 240), 0.55))
    waves(pic, h - 9, 2.5, 55, 2.0, rgba((30, 120, 200), 0.6))
    waves(pic, h - 5, 2.0, 90, 3.6, rgba((10, 60, 140), 0.8))
    pic.end_layer()
    pts = [(w * i / 200, h - 15 + 2.5 * math.sin(TAU * (w * i / 200) / 60 + 1.2)) for i in range(201)]
    pic.line(pts, (30, 120, 200), 0.25)
    pic.circle(w - 9, 9, 3.0, fill=(30, 120, 200))
    pic.circle(w - 9, 9, 1.6, fill=(255, 255, 255))
    return pic.result()


def card_green_stripes(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (255, 255, 255), rng, 0.8)
    greens = [(38, 120, 60), (90, 170, 80), (160, 210, 120), (60, 145, 70)]
    x_band = 15
    for k in range(-10, 20):
        x = k * 3.2
        pic.polygon([(x, 0), (x + 2.2, 0), (x + 2.2 - h * 0.4, h), (x - h * 0.4, h)], greens[k % 4])
    pic.rect(x_band, 0, w + 1, h + 1, fill=(255, 255, 255))
    pic.paste_full(grain(pic.img.resize(pic.out_size), rng, 0.8))
    pic.rect(x_band, 0, x_band + 0.8, h, fill=(38, 120, 60))
    pic.rect(x_band + 4, h - 9, w - 5, h - 8.7, fill=(90, 170, 80))
    return pic.result()


def card_gold_corner(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    cream, gold, light, deep = (253, 249, 238), (184, 140, 52), (240, 214, 140), (150, 108, 34)

    def sheen(u, v):
        # distance from the card's top right corner, in card widths: light at the arc, deep inside
        d = math.hypot((1 - u) * w / 20, v * h / 16)
        return mix(deep, light, min(1.0, d ** 2))
    paper(pic, cream, rng, 1.5)
    grad = field(pic.out_size[0], pic.out_size[1], sheen, 10)
    mask = Image.new("L", pic.size, 0)
    d = ImageDraw.Draw(mask)
    quarter = [math.pi / 2 * i / 60 for i in range(61)]
    d.polygon([(pic.px(w), 0)] + [(pic.px(w - 20 * math.cos(a)), pic.px(16 * math.sin(a))) for a in quarter], fill=255)
    pic.img.paste(grad.resize(pic.size, Image.BICUBIC), (0, 0), mask)
    pic.draw = ImageDraw.Draw(pic.img)
    for k in range(3):
        rx, ry = 22.5 + 2 * k, 18.5 + 2 * k
        pic.line([(w - rx * math.cos(a), ry * math.sin(a)) for a in quarter], gold, 0.25 - 0.05 * k)
    pic.rect(8, h - 6, w - 8, h - 5.8, fill=gold)
    for k, r in enumerate((0.9, 0.6, 0.4)):
        pic.polygon([(5 - 1.6 * k, h - 5.9 - r), (5 - 1.6 * k + r, h - 5.9), (5 - 1.6 * k, h - 5.9 + r),
                     (5 - 1.6 * k - r, h - 5.9)], gold)
    return pic.result()


def card_graphite(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (244, 244, 246), rng, 1.0)
    dark = field(pic.out_size[0], pic.out_size[1], lambda u, v: mix((44, 48, 54), (86, 92, 100), (u + v) / 2), 20)
    mask = Image.new("L", pic.size, 0)
    d = ImageDraw.Draw(mask)
    d.polygon([(pic.px(w - 30), 0), (pic.px(w), 0), (pic.px(w), pic.px(h)), (pic.px(w - 18), pic.px(h))], fill=255)
    pic.img.paste(dark.resize(pic.size, Image.BICUBIC), (0, 0), mask)
    pic.draw = ImageDraw.Draw(pic.img)
    pic.line([(w - 31.5, 0), (w - 19.5, h)], (170, 174, 180), 0.35)
    pic.line([(w - 33, 0), (w - 21, h)], (200, 202, 206), 0.12)
    for k in range(5):
        pic.line([(w - 14 + k * 2, 6), (w - 14 + k * 2, 12)], (150, 156, 164), 0.2)
    return pic.result()


def label_frame(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (255, 255, 255), rng, 0.5)
    blue = (40, 90, 170)
    pic.draw.rounded_rectangle([pic.px(2.5), pic.px(2.5), pic.px(w - 2.5), pic.px(h - 2.5)], radius=pic.px(3),
                               outline=blue, width=int(pic.px(0.45)))
    pic.draw.rounded_rectangle([pic.px(3.7), pic.px(3.7), pic.px(w - 3.7), pic.px(h - 3.7)], radius=pic.px(2),
                               outline=(140, 170, 220), width=int(pic.px(0.15)))
    for cx, cy in ((5.5, 5.5), (w - 5.5, 5.5), (5.5, h - 5.5), (w - 5.5, h - 5.5)):
        pic.circle(cx, cy, 0.6, fill=blue)
    return pic.result()


def label_leaves(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (255, 255, 255), rng, 0.5)
    green, light = (56, 130, 60), (130, 190, 100)
    laurel_branch(pic, 3, h - 3, -0.55, 20, -0.5, 4.2, light, green, leaves=6)
    laurel_branch(pic, 3, h - 3, -1.2, 13, 0.5, 3.2, green, green, leaves=4)
    pic.rect(22, h - 5, w - 4, h - 4.8, fill=light)
    return pic.result()


def label_address(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (255, 255, 255), rng, 0.5)
    red, blue = (206, 40, 48), (30, 64, 150)
    b = 2.2
    # airmail border: slanted bars round the edge
    mask = Image.new("L", pic.size, 0)
    d = ImageDraw.Draw(mask)
    d.rectangle([0, 0, pic.size[0], pic.size[1]], fill=255)
    d.rectangle([pic.px(b), pic.px(b), pic.px(w - b), pic.px(h - b)], fill=0)
    bars = Image.new("RGB", pic.size, (255, 255, 255))
    bd = ImageDraw.Draw(bars)
    k = 0
    x = -h
    while x < w + h:
        col = red if k % 2 == 0 else blue
        bd.polygon([(pic.px(x), 0), (pic.px(x + 3), 0), (pic.px(x + 3 - h), pic.px(h)), (pic.px(x - h), pic.px(h))], fill=col)
        x += 6
        k += 1
    pic.img.paste(bars, (0, 0), mask)
    pic.draw = ImageDraw.Draw(pic.img)
    # a small envelope at the top left
    ex, ey = 5, 5
    pic.rect(ex, ey, ex + 9, ey + 6, outline=blue, width=0.35)
    pic.line([(ex, ey), (ex + 4.5, ey + 3.4), (ex + 9, ey)], blue, 0.35)
    for k in range(3):
        pic.rect(17, 7 + 8 * k, w - 6, 7.15 + 8 * k, fill=(200, 205, 220))
    return pic.result()


def label_banner(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (255, 255, 255), rng, 0.5)
    orange, dark = (246, 140, 30), (214, 90, 20)
    pic.begin_layer()
    waves(pic, 13, 2.2, w * 1.3, 0.4, rgba(orange, 1.0), top=True)
    waves(pic, 9, 1.6, w * 0.9, 2.4, rgba(dark, 0.85), top=True)
    pic.end_layer()
    pts = [(w * i / 200, 16 + 2 * math.sin(TAU * (w * i / 200) / (w * 1.3) + 0.9)) for i in range(201)]
    pic.line(pts, orange, 0.3)
    pic.rect(6, h - 6, w - 6, h - 5.7, fill=orange)
    return pic.result()


def label_kraft(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    W, H = pic.out_size
    base = tint(fractal_noise(rng, W, H, (120, 40, 12)), (170, 130, 88), (212, 176, 130))
    base = grain(base, rng, 5.0)
    pic.paste_full(base)
    pic.begin_layer()
    for _ in range(int(w * h / 6)):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        a, L = rng.uniform(0, TAU), rng.uniform(1.0, 4.0)
        col = (120, 86, 50) if rng.random() < 0.6 else (232, 205, 160)
        pic.line([(x, y), (x + L * math.cos(a), y + L * math.sin(a))], rgba(col, rng.uniform(0.15, 0.45)), 0.08)
    pic.end_layer()
    return pic.result()


def label_gold_foil(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    W, H = pic.out_size
    dark, light = (150, 112, 36), (250, 226, 150)

    def sheen(u, v):
        t = 0.5 + 0.5 * math.sin((u * 1.6 + v * 0.9) * TAU * 0.9 + 0.7)
        return mix(dark, light, t ** 1.6)
    base = field(W, H, sheen, 12)
    brushed = Image.frombytes("L", (W, H), rng.randbytes(W * H)).resize((W // 40, H), Image.BILINEAR).resize((W, H), Image.BILINEAR)
    base = Image.blend(base, tint(brushed, dark, light), 0.12)
    pic.paste_full(grain(base, rng, 3.0))
    pic.begin_layer()
    for _ in range(int(w * h / 12)):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        pic.circle(x, y, rng.uniform(0.05, 0.14), fill=rgba((255, 248, 220), rng.uniform(0.3, 0.9)))
    pic.end_layer()
    return pic.result()


def cd_white(name, w, h):
    pic = Pic(w, h)
    r_out, r_hole = min(w, h) / 2, 20.5
    pic.circle(w / 2, h / 2, r_out, fill=(255, 255, 255))
    disc_cut(pic, r_out - 0.15, r_hole, outline=(200, 200, 204), width=0.3)
    pic.circle(w / 2, h / 2, r_hole + 1.5, outline=(232, 232, 236), width=0.2)
    return pic.result()


def cd_rainbow(name, w, h):
    pic = Pic(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    for i in range(360):
        a0, a1 = i, i + 1.5
        col = hsv(i / 360.0, 0.55, 1.0)
        pic.draw.pieslice([pic.px(cx - r), pic.px(cy - r), pic.px(cx + r), pic.px(cy + r)], a0, a1, fill=col)
    pic.begin_layer()
    for k in range(40):
        rr = 21 + k * 0.95
        pic.circle(cx, cy, rr, outline=rgba((255, 255, 255), 0.10 if k % 2 else 0.04), width=0.35)
    for k in range(30):
        pic.circle(cx, cy, 21 + 18 * (1 - k / 30), fill=rgba((255, 255, 255), 0.03))
    pic.end_layer(blur_mm=0.3)
    pic.begin_layer()
    for a0 in (-60, 120):
        pic.draw.pieslice([pic.px(cx - r), pic.px(cy - r), pic.px(cx + r), pic.px(cy + r)], a0, a0 + 24, fill=(255, 255, 255, 90))
    pic.end_layer(blur_mm=5)
    disc_cut(pic, r - 0.15, 20.5, outline=(205, 205, 210), width=0.2)
    return pic.result()


def cd_night(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    W, H = pic.out_size
    sky = field(W, H, lambda u, v: mix((40, 60, 130), (6, 10, 40), min(1.0, math.hypot(u - 0.4, v - 0.35) * 1.5)), 20)
    neb = fractal_noise(rng, W, H, (200, 60))
    sky = Image.composite(Image.blend(sky, Image.new("RGB", (W, H), (110, 60, 150)), 0.35), sky,
                          neb.point(lambda v: max(0, min(255, (v - 120) * 3))))
    pic.paste_full(sky)
    pic.begin_layer()
    for _ in range(520):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        s = rng.random() ** 3
        pic.circle(x, y, 0.12 + 0.45 * s, fill=rgba((255, 255, 240), 0.5 + 0.5 * rng.random()))
        if s > 0.55:
            pic.circle(x, y, 1.6 * s, fill=rgba((200, 210, 255), 0.12))
    pic.end_layer()
    mx, my = cx + 28, cy - 30
    pic.begin_layer(tint=(255, 245, 200))
    pic.circle(mx, my, 12, fill=rgba((255, 245, 200), 0.18))
    pic.end_layer(blur_mm=3)
    moon = Image.new("L", pic.size, 0)
    d = ImageDraw.Draw(moon)
    d.ellipse([pic.px(mx - 8), pic.px(my - 8), pic.px(mx + 8), pic.px(my + 8)], fill=255)
    d.ellipse([pic.px(mx - 3.5 - 7.2), pic.px(my - 2.2 - 7.2), pic.px(mx - 3.5 + 7.2), pic.px(my - 2.2 + 7.2)], fill=0)
    pic.img.paste((252, 240, 196), (0, 0), moon)
    pic.draw = ImageDraw.Draw(pic.img)
    disc_cut(pic, r - 0.15, 20.5, outline=(205, 205, 210), width=0.2)
    return pic.result()


def cardboard_ivory(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    W, H = pic.out_size
    base = tint(fractal_noise(rng, W, H, (300, 90, 24)), (236, 226, 200), (250, 244, 226))
    base = grain(base, rng, 2.5).filter(ImageFilter.GaussianBlur(0.5))
    pic.paste_full(base)
    pic.begin_layer()
    for _ in range(900):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        pts = curl(x, y, rng.uniform(0, TAU), rng.uniform(2, 6), rng.uniform(-2, 2), power=1.0, steps=12)
        pic.line(pts, rgba((200, 186, 150), rng.uniform(0.1, 0.3)), 0.07)
    pic.end_layer()
    return pic.result()


def cardboard_marble(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    W, H = pic.out_size
    # veins: a sine running diagonally across the sheet, bent by fractal noise and sharpened
    # into thin lines, each with a soft grey halo; a second noise lets them fade in and out
    gw, gh = W // 4, H // 4
    turb = list(fractal_noise(rng, gw, gh, (gw // 2, gw // 5, gw // 12, gw // 30)).getdata())
    veins, halo = [], []
    for j in range(gh):
        for i in range(gw):
            t = turb[j * gw + i] / 255.0
            s = abs(math.sin((i * 0.8 + j * 0.55) / gw * 9.0 + t * 4.2))
            veins.append(int(255 * (1 - s) ** 14))
            halo.append(int(255 * (1 - s) ** 3))
    v = Image.new("L", (gw, gh))
    v.putdata(veins)
    hl = Image.new("L", (gw, gh))
    hl.putdata(halo)
    v = v.resize((W, H), Image.BICUBIC).filter(ImageFilter.GaussianBlur(0.8))
    fade = fractal_noise(rng, W, H, (700, 250)).point(lambda x: max(0, min(255, (x - 70) * 2)))
    v = Image.composite(v, Image.new("L", (W, H), 0), fade)
    hl = hl.resize((W, H), Image.BICUBIC).filter(ImageFilter.GaussianBlur(6))
    base = tint(fractal_noise(rng, W, H, (500, 160, 50)), (232, 232, 236), (252, 252, 253))
    base = Image.composite(Image.new("RGB", (W, H), (205, 206, 214)), base, hl.point(lambda x: int(x * 0.55)))
    base = Image.composite(Image.new("RGB", (W, H), (140, 142, 152)), base, v.point(lambda x: int(x * 0.75)))
    pic.paste_full(grain(base, rng, 1.5))
    return pic.result()


def cardboard_linen(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    W, H = pic.out_size
    base = tint(fractal_noise(rng, W, H, (260, 70)), (226, 218, 198), (240, 234, 218))
    weave = Image.new("L", (W, H), 128)
    d = ImageDraw.Draw(weave)
    y = 0
    while y < H:
        d.line([(0, y), (W, y)], fill=rng.randint(96, 160), width=rng.choice((1, 2)))
        y += rng.randint(4, 7)
    x = 0
    while x < W:
        d.line([(x, 0), (x, H)], fill=rng.randint(100, 156), width=rng.choice((1, 2)))
        x += rng.randint(4, 7)
    weave = weave.filter(ImageFilter.GaussianBlur(0.9))
    lo = weave.point(lambda v: max(0, (128 - v) // 2))
    hi = weave.point(lambda v: max(0, (v - 128) // 2))
    base = ImageChops.subtract(base, Image.merge("RGB", [lo] * 3))
    base = ImageChops.add(base, Image.merge("RGB", [hi] * 3))
    pic.paste_full(base)
    return pic.result()


def invitation_floral(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (255, 251, 251), rng, 1.2)
    pinks = [(232, 120, 150), (244, 160, 180), (214, 90, 130)]
    greens = [(96, 150, 90), (130, 180, 110)]
    pic.rect(5, 5, w - 5, h - 5, outline=(232, 150, 170), width=0.3)

    def cluster(cx, cy, scale, count, flip):
        for _ in range(count * 2):
            a = rng.uniform(-math.pi, 0) if flip < 0 else rng.uniform(0, math.pi)
            L = rng.uniform(8, 16) * scale
            shape = rotate(leaf_shape(L, L * 0.4), a + rng.uniform(-0.4, 0.4))
            x, y = cx + rng.uniform(-14, 14) * scale, cy + rng.uniform(-4, 4) * scale
            pic.polygon([(x + px, y + py) for px, py in shape], rng.choice(greens))
        for k in range(count):
            x = cx + rng.uniform(-20, 20) * scale
            y = cy + rng.uniform(-6, 6) * scale
            flower(pic, x, y, rng.uniform(4, 7) * scale, rng.choice((5, 6)), rng.choice(pinks), (250, 210, 110), rot=rng.uniform(0, TAU))
        for k in range(count * 2):
            pic.circle(cx + rng.uniform(-24, 24) * scale, cy + rng.uniform(-8, 8) * scale, 0.8 * scale, fill=rng.choice(pinks))
    cluster(w / 2, 18, 1.5, 9, 1)
    cluster(w / 2, h - 15, 1.0, 6, -1)
    return pic.result()


def invitation_elegant(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    cream, gold = (252, 248, 238), (184, 144, 62)
    paper(pic, cream, rng, 1.5)
    pic.rect(5, 5, w - 5, h - 5, outline=gold, width=0.6)
    pic.rect(7, 7, w - 7, h - 7, outline=gold, width=0.2)
    deco_fan(pic, w / 2, 7, 22, gold, 0.3, rays=15, up=False)
    deco_fan(pic, w / 2, h - 7, 14, gold, 0.3, rays=11, up=True)
    for y in (40, h - 30):
        pic.line([(20, y), (w / 2 - 5, y)], gold, 0.25)
        pic.line([(w / 2 + 5, y), (w - 20, y)], gold, 0.25)
        pic.polygon([(w / 2, y - 2.5), (w / 2 + 2.5, y), (w / 2, y + 2.5), (w / 2 - 2.5, y)], gold)
    return pic.result()


def bookmark_floral(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (250, 252, 246), rng, 1.2)
    green, light = (70, 130, 70), (140, 190, 110)
    stem = []
    for i in range(301):
        y = h - 4 - (h - 26) * i / 300
        stem.append((8 + 3.5 * math.sin(y / 14.0), y))
    pic.taper(stem, green, 0.9, 0.35)
    cols = [(200, 80, 140), (150, 90, 190), (230, 140, 60)]
    for k, i in enumerate(range(12, 300, 22)):
        x, y = stem[i]
        side = 1 if k % 2 == 0 else -1
        shape = rotate(leaf_shape(7, 3), -math.pi / 2 + side * 0.9)
        pic.polygon([(x + px, y + py) for px, py in shape], light if k % 3 else green)
        if k % 2 == 0:
            tendril = curl(x, y, -math.pi / 2 + side * 0.5, 10, side * 3.0, power=2.0, steps=40)
            pic.taper(tendril, green, 0.35, 0.1)
            fx, fy = tendril[-1]
            flower(pic, fx + side * 2, fy, 2.8, 5, cols[k // 2 % 3], (250, 220, 110), rot=rng.uniform(0, TAU))
    pic.circle(w / 2, 9, 2.2, fill=(255, 255, 255), outline=(170, 170, 170), width=0.25)
    return pic.result()


def bookmark_stripes(name, w, h):
    rng = rng_for(name)
    pic = Pic(w, h)
    paper(pic, (255, 255, 255), rng, 1.0)
    colours = [(230, 60, 70), (250, 170, 40), (250, 220, 60), (60, 180, 120), (40, 140, 210), (120, 80, 180)]
    for top in (True, False):
        y0, y1 = (0, 38) if top else (h - 30, h)
        mask = Image.new("L", pic.size, 0)
        ImageDraw.Draw(mask).rectangle([0, pic.px(y0), pic.size[0], pic.px(y1)], fill=255)
        stripes = Image.new("RGB", pic.size, (255, 255, 255))
        d = ImageDraw.Draw(stripes)
        for k in range(-20, 40):
            x = k * 4.0
            d.polygon([(pic.px(x), pic.px(y0)), (pic.px(x + 4), pic.px(y0)),
                       (pic.px(x + 4 - 40), pic.px(y0 + 40)), (pic.px(x - 40), pic.px(y0 + 40))],
                      fill=colours[k % len(colours)])
        pic.img.paste(stripes, (0, 0), mask)
        pic.draw = ImageDraw.Draw(pic.img)
    pic.rect(0, 38, w, 39, fill=(60, 60, 70))
    pic.rect(0, h - 31, w, h - 30, fill=(60, 60, 70))
    pic.circle(w / 2, 9, 2.4, fill=(255, 255, 255), outline=(60, 60, 70), width=0.35)
    return pic.result()


GOLD = (186, 142, 52)
PAINTERS = {
    "A4_Waves.jpg": a4_waves,
    "A4_Ornament.jpg": a4_ornament,
    "A4L_Frame.jpg": a4_landscape_frame,
    "A4_Letterhead.jpg": a4_letterhead,
    "Diploma_Gold.jpg": lambda n, w, h: diploma(n, w, h, (252, 248, 236), (150, 112, 40), (196, 156, 70), "flourish",
                                                watermark=(196, 156, 70)),
    "Diploma_Blue.jpg": lambda n, w, h: diploma(n, w, h, (250, 251, 254), (26, 52, 112), (70, 112, 182), "rosette",
                                                watermark=(70, 112, 182)),
    "Diploma_Laurel.jpg": lambda n, w, h: diploma(n, w, h, (251, 249, 240), (40, 96, 54), (86, 146, 84), "laurel"),
    "Diploma_GoldL.jpg": lambda n, w, h: diploma(n, w, h, (253, 249, 240), GOLD, (200, 164, 86), "flourish",
                                                 band=(112, 22, 38)),
    "Diploma_GreenL.jpg": lambda n, w, h: diploma(n, w, h, (248, 251, 246), (30, 92, 60), (84, 150, 110), "rosette",
                                                  watermark=(84, 150, 110)),
    "Certificate_Classic.jpg": lambda n, w, h: diploma(n, w, h, (250, 244, 230), (112, 74, 38), (160, 118, 70), "flourish"),
    "Certificate_Azure.jpg": certificate_azure,
    "Certificate_Bronze.jpg": certificate_bronze,
    "Certificate_Ribbon.jpg": certificate_ribbon,
    "Certificate_Guilloche.jpg": certificate_guilloche,
    "Card_BlueWave.bmp": card_blue_wave,
    "Card_GreenStripes.bmp": card_green_stripes,
    "Card_GoldCorner.jpg": card_gold_corner,
    "Card_Graphite.jpg": card_graphite,
    "Label_Frame.bmp": label_frame,
    "Label_Leaves.bmp": label_leaves,
    "Label_Address.bmp": label_address,
    "Label_Banner.jpg": label_banner,
    "Label_Kraft.jpg": label_kraft,
    "Label_GoldFoil.jpg": label_gold_foil,
    "CD_White.jpg": cd_white,
    "CD_Rainbow.jpg": cd_rainbow,
    "CD_Night.jpg": cd_night,
    "Cardboard_Ivory.jpg": cardboard_ivory,
    "Cardboard_Marble.jpg": cardboard_marble,
    "Cardboard_Linen.jpg": cardboard_linen,
    "Invitation_Floral.jpg": invitation_floral,
    "Invitation_Elegant.jpg": invitation_elegant,
    "Bookmark_Floral.jpg": bookmark_floral,
    "Bookmark_Stripes.jpg": bookmark_stripes,
}


# ----------------------------------------------------------------------------------------------

def pictures_of_catalogue(path):
    """(picture name, width mm, height mm) for every non-null background of the catalogue."""
    ini = configparser.ConfigParser(interpolation=None, strict=False)
    ini.optionxform = str.lower
    with open(path, encoding="utf-8-sig") as f:
        ini.read_file(f)
    found = {}
    for section in ini.sections():
        s = ini[section]
        w = float(s.get("width", "0").replace(",", "."))
        h = float(s.get("height", "0").replace(",", "."))
        for bitmap in [b.strip() for b in s.get("bitmaps", "").split(";") if b.strip()]:
            if bitmap.lower() == "null":
                continue
            if bitmap in found and found[bitmap] != (w, h):
                sys.exit("%s is used by products of different sizes" % bitmap)
            found[bitmap] = (w, h)
    return [(name, w, h) for name, (w, h) in found.items()]


def save(image, path):
    if path.lower().endswith(".jpg"):
        image.save(path, "JPEG", quality=JPEG_QUALITY, optimize=True)
    elif path.lower().endswith(".bmp"):
        image.save(path, "BMP")
    else:
        sys.exit("unknown picture type: " + path)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", nargs="*", help="draw only these pictures")
    ap.add_argument("--preview", help="also write small PNG previews into this folder")
    ap.add_argument("--out", default=GRAPH_DIR, help="output folder (default: data/System/Graph)")
    args = ap.parse_args()

    pictures = pictures_of_catalogue(CATALOGUE)
    missing = [name for name, _, _ in pictures if name not in PAINTERS]
    if missing:
        sys.exit("no painter for: " + ", ".join(sorted(missing)))
    os.makedirs(args.out, exist_ok=True)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
    for name, w, h in sorted(pictures):
        if args.only and name not in args.only:
            continue
        image = PAINTERS[name](name, w, h)
        expected = (int(round(w * PX_PER_MM)), int(round(h * PX_PER_MM)))
        assert image.size == expected, (name, image.size, expected)
        path = os.path.join(args.out, name)
        save(image, path)
        print("%-26s %5d x %-5d %8d bytes" % (name, image.size[0], image.size[1], os.path.getsize(path)))
        if args.preview:
            small = image.resize((max(1, image.size[0] // 4), max(1, image.size[1] // 4)), Image.LANCZOS)
            small.save(os.path.join(args.preview, os.path.splitext(name)[0] + ".png"))
    unused = sorted(set(PAINTERS) - {name for name, _, _ in pictures})
    if unused:
        print("painters without a product in the catalogue: " + ", ".join(unused))


if __name__ == "__main__":
    main()
