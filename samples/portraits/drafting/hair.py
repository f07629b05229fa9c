"""Hair: each style is an optional part behind the body (long hair, pigtails) and a part over
the head, shaded by the head's roundness, with a sheen arc on the upper left where the tone
has a highlight colour."""

import math

from .shading import Material, ellipse_normal
from .shapes import ellipse, face_shape, polygon, rect

# "Black" hair is navy with a blue sheen: true black would vanish on the black stage.
TONES = {
    "black": Material("B", ".", "b"), "brown": Material("Y", ".", "y", t_shade=0.12),
    "auburn": Material("R", ".", "r"), "red": Material("r", "R", "y", t_shade=0.22),
    "blonde": Material("y", "Y", "w"), "grey": Material("s", "k", "w"),
    "dark": Material("k", ".", "s"), "purple": Material("M", ".", "m"),
    "teal": Material("C", "B", "c"), "green": Material("g", "G", "w"),
    "navy": Material("b", "B", "c"),
}


def paint(layer, points, person, normal):
    tone = person.hair_material
    layer.paint(points, tone.without_light(), normal)
    if not tone.light:
        return
    cx, cy = person.hx + 0.5, person.hy - person.ry * 0.05
    rx, ry = person.rx + 1.5, person.ry + 1.0
    inner, outer = person.sheen
    for x, y in points:
        u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
        angle = math.degrees(math.atan2(v, u))
        if inner < math.hypot(u, v) < outer and -150 < angle < -55:
            tapering = angle < -140 or angle > -68
            if not tapering or (x + y) % 2 == 0:
                layer.put(x, y, tone.light)


def crown(person, grow=1.3, lift=0.18, fringe=None, side_to=None):
    """Hair over the top of the head and down its sides to row side_to, cut over the face
    along fringe(x). Returns the points and their normal."""
    p = person
    cx, cy, rx, ry = p.hx, p.hy - p.ry * lift, p.rx + grow, p.ry * (1 - lift) + grow
    face = face_shape(p.hx, p.hy, p.rx, p.ry)
    side_to = p.hy + 2 if side_to is None else side_to
    fringe = fringe or (lambda x: p.hy - p.ry * 0.35)
    points = {(x, y) for x, y in ellipse(cx, cy, rx, ry)
              if y <= side_to and not ((x, y) in face and y + 0.5 > fringe(x))}
    return points, ellipse_normal(cx, cy - 1, rx, ry + 1)


def around_head(person, grow):
    return ellipse_normal(person.hx, person.hy - 2, person.rx + grow, person.ry + grow)


def zigzag(base, amplitude, period, phase=0):
    def fringe(x):
        t = ((x + phase) % period) / period
        return base + amplitude * (1 - abs(2 * t - 1))
    return fringe


def short(layer, p):
    points, normal = crown(p, fringe=zigzag(p.hy - p.ry * 0.42, 2.2, 5, 1), side_to=p.hy)
    paint(layer, points, p, normal)


def parted(layer, p):
    # A side parting; the long side sweeps down across the forehead.
    part = p.hx - 4

    def fringe(x):
        return p.hy - p.ry * 0.55 + max(0, x - part) * 0.28
    points, normal = crown(p, fringe=fringe, side_to=p.hy - 1, grow=1.0)
    paint(layer, points, p, normal)
    layer.fill(rect(int(part), int(p.hy - p.ry - 1), int(part), int(p.hy - p.ry * 0.6) - 1),
               p.hair_material.shade)


def bob_back(layer, p):
    points = {(x, y) for x, y in ellipse(p.hx, p.hy - 1, p.rx + 3, p.ry + 1.5)
              if y <= p.hy + p.ry * 0.55}
    paint(layer, points, p, around_head(p, 3))


def bob(layer, p):
    def fringe(x):
        return p.hy - p.ry * 0.3 + (0.6 if int(x) % 3 == 0 else 0)
    points, normal = crown(p, fringe=fringe, side_to=p.hy + p.ry * 0.55, grow=2.2)
    paint(layer, points, p, normal)


def long_back(layer, p):
    # Down over the shoulders, narrowing at the ends.
    points = ellipse(p.hx, p.hy - 1, p.rx + 3, p.ry + 1.5)
    points |= rect(int(p.hx - p.rx - 3), int(p.hy - 2), int(p.hx + p.rx + 2), int(p.hy + p.ry + 11))
    below = p.hy + p.ry + 5
    points = {(x, y) for x, y in points
              if not (y > below and abs(x + 0.5 - p.hx) > p.rx + 2 - (y - below) * 0.5)}
    layer.paint(points, p.hair_material.without_light(),
                ellipse_normal(p.hx, p.hy + 4, p.rx + 4, p.ry + 12))


def long(layer, p):
    part = p.hx + 1

    def fringe(x):
        return p.hy - p.ry * 0.4 + abs(x + 0.5 - part) * 0.18
    points, normal = crown(p, fringe=fringe, side_to=p.hy + p.ry * 0.9, grow=2.0)
    paint(layer, points, p, normal)


def spiky(layer, p):
    points, _ = crown(p, fringe=zigzag(p.hy - p.ry * 0.45, 3.0, 4), side_to=p.hy - 1, grow=1.6)
    # Tufts all round the top, leaning outwards, long and short by turns.
    for i, degrees in enumerate(range(-70, 71, 20)):
        a = math.radians(degrees)
        bx, by = p.hx + math.sin(a) * (p.rx + 1), p.hy - math.cos(a) * (p.ry * 0.9) - 1
        h = 5.0 if i % 2 else 3.5
        tip = (bx + math.sin(a) * h * 1.2, by - math.cos(a) * h)
        wx, wy = math.cos(a) * 2, math.sin(a) * 2
        points |= polygon([(bx - wx, by - wy + 1.5), tip, (bx + wx, by + wy + 1.5)])
    paint(layer, points, p, around_head(p, 3))


def bun(layer, p):
    def fringe(x):
        return p.hy - p.ry * 0.5 + abs(x + 0.5 - p.hx) * 0.12
    points, _ = crown(p, fringe=fringe, side_to=p.hy - 1, grow=1.2)
    knot = ellipse(p.hx, p.hy - p.ry - 2.5, 5, 4)
    paint(layer, points | knot, p, around_head(p, 2))
    layer.paint(knot, p.hair_material, ellipse_normal(p.hx, p.hy - p.ry - 2.5, 5, 4))


def bald(layer, p):
    # What is left: a tuft over each ear.
    for side in (-1, 1):
        cx = p.hx + side * (p.rx + 0.2)
        layer.paint(ellipse(cx, p.hy - 1, 2.4, 5), p.hair_material.without_light(),
                    ellipse_normal(cx - side, p.hy - 1, 3, 5))


def pigtails_back(layer, p):
    for side in (-1, 1):
        cx = p.hx + side * (p.rx + 5)
        layer.paint(ellipse(cx, p.hy + 5, 3.2, 6.5), p.hair_material.without_light(),
                    ellipse_normal(cx, p.hy + 5, 3.2, 6.5))


def pigtails(layer, p):
    points, normal = crown(p, fringe=zigzag(p.hy - p.ry * 0.38, 2.0, 6, 2), side_to=p.hy + 1,
                           grow=1.5)
    paint(layer, points, p, normal)
    layer.fill(rect(int(p.hx), int(p.hy - p.ry - 1), int(p.hx), int(p.hy - p.ry * 0.55) - 1),
               p.hair_material.shade)
    for side in (-1, 1):  # ribbons
        layer.stamp(int(p.hx + side * (p.rx + 3)) - 1, int(p.hy - 3), ["rr", "rR"])


def curly(layer, p):
    blobs = [(-8, -8), (-4, -11), (1, -12), (6, -10), (9, -6), (-10, -3), (10, -1), (-11, 2),
             (11, 3), (-2, -8), (4, -7)]
    points = set()
    for dx, dy in blobs:
        points |= ellipse(p.hx + dx, p.hy + dy, 3.6, 3.4)
    face = face_shape(p.hx, p.hy, p.rx, p.ry)
    points = {(x, y) for x, y in points if not ((x, y) in face and y > p.hy - p.ry * 0.4)}
    paint(layer, points, p, around_head(p, 3))
    for dx, dy in blobs:  # a dark fleck under each curl
        x, y = int(p.hx + dx), int(p.hy + dy)
        if (x, y + 1) in points:
            layer.put(x + 1, y + 1, p.hair_material.shade)


def wavy_back(layer, p):
    points = ellipse(p.hx, p.hy - 1, p.rx + 3, p.ry + 1.5)
    for i, dy in enumerate(range(-2, 16, 4)):
        points |= ellipse(p.hx, p.hy + dy, p.rx + 3 + i % 2, 4)
    points = {(x, y) for x, y in points if y < p.hy + p.ry + 6}
    layer.paint(points, p.hair_material.without_light(),
                ellipse_normal(p.hx, p.hy + 3, p.rx + 4, p.ry + 8))


def wavy(layer, p):
    part = p.hx - 3

    def fringe(x):
        return p.hy - p.ry * 0.55 + (2.5 if x > part else 0) - abs(x - part) * 0.1
    points, normal = crown(p, fringe=fringe, side_to=p.hy + p.ry * 0.7, grow=2.2)
    paint(layer, points, p, normal)


def slick(layer, p):
    points, normal = crown(p, fringe=lambda x: p.hy - p.ry * 0.6, side_to=p.hy - 1, grow=0.9)
    paint(layer, points, p, normal)
    for i, x in enumerate(range(int(p.hx - p.rx + 3), int(p.hx + p.rx - 2), 3)):  # comb lines
        y = int(p.hy - p.ry + 1 + i % 2)
        layer.fill({(x, y), (x + 1, y)}, p.hair_material.light or p.hair_material.shade)


def messy(layer, p):
    points, _ = crown(p, fringe=zigzag(p.hy - p.ry * 0.4, 3.5, 3), side_to=p.hy, grow=1.6)
    top = p.hy - p.ry
    for x0, lean, h in ((p.hx - 6, -2, 3), (p.hx + 1, 1, 4), (p.hx + 6, 2, 3)):
        points |= polygon([(x0 - 1.5, top + 2), (x0 + lean, top - h), (x0 + 1.5, top + 2)])
    paint(layer, points, p, around_head(p, 2))


def under_cap(layer, p):
    points, normal = crown(p, fringe=lambda x: p.hy - p.ry * 0.3, side_to=p.hy, grow=1.0)
    paint(layer, points, p, normal)


def shaved(layer, p):
    # Stubble over the scalp; a crest, if any, is an extra on top.
    points, normal = crown(p, side_to=p.hy - 2, grow=0.4, fringe=lambda x: p.hy - p.ry * 0.62)
    layer.paint(points, Material("s", "k"), normal)
    layer.fill({(x, y) for x, y in points if (x + 2 * y) % 4 == 0}, "k")


# style: (behind the body, over the head)
STYLES = {
    "short": (None, short), "parted": (None, parted), "bob": (bob_back, bob),
    "long": (long_back, long), "spiky": (None, spiky), "bun": (None, bun), "bald": (None, bald),
    "pigtails": (pigtails_back, pigtails), "curly": (None, curly), "wavy": (wavy_back, wavy),
    "slick": (None, slick), "messy": (None, messy), "cap": (None, under_cap),
    "shaved": (None, shaved),
}


def draw_back(layer, person):
    back = STYLES[person.hair][0]
    if back:
        back(layer, person)


def draw_front(layer, person):
    STYLES[person.hair][1](layer, person)
