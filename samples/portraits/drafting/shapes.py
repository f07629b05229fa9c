"""Shapes as sets of (x, y) pixels of a 48 x 48 layer, each pixel taken by its centre."""

import math

from .shading import SIDE


def ellipse(cx, cy, rx, ry):
    return {(x, y) for y in range(SIDE) for x in range(SIDE)
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0}


def rect(x1, y1, x2, y2):
    """Corners inclusive, clipped to the layer."""
    return {(x, y) for y in range(max(0, y1), min(SIDE - 1, y2) + 1)
            for x in range(max(0, x1), min(SIDE - 1, x2) + 1)}


def polygon(points):
    """Even-odd fill."""
    inside = set()
    for y in range(SIDE):
        yc = y + 0.5
        crossings = sorted(
            x1 + (yc - y1) * (x2 - x1) / (y2 - y1)
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1])
            if (y1 <= yc < y2) or (y2 <= yc < y1))
        for start, end in zip(crossings[::2], crossings[1::2]):
            inside |= {(x, y) for x in range(SIDE) if start <= x + 0.5 < end}
    return inside


def thick_line(x1, y1, x2, y2, width):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy or 1
    points = set()
    for y in range(SIDE):
        for x in range(SIDE):
            px, py = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / length2))
            if (px - x1 - t * dx) ** 2 + (py - y1 - t * dy) ** 2 <= (width / 2) ** 2:
                points.add((x, y))
    return points


def mirror_x(points, cx):
    """The points mirrored about the vertical line x = cx."""
    return {(int(round(2 * cx - x - 1)), y) for x, y in points}


def face_shape(cx, cy, rx, ry, taper=0.28):
    """An egg: below the middle it narrows to the chin."""
    points = set()
    for y in range(SIDE):
        for x in range(SIDE):
            u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if v > 0:
                u /= 1 - taper * v * v
            if u * u + v * v <= 1:
                points.add((x, y))
    return points


def shoulders_shape(cx, top, half, drop=9, bottom=SIDE - 1):
    """Rounded over the top `drop` rows, straight sides below."""
    points = set()
    for y in range(top, bottom + 1):
        t = (y + 0.5 - top) / drop
        width = half * math.sqrt(max(0.0, 1 - (1 - t) ** 2)) if t < 1 else half
        width = max(width, 3.5)
        points |= {(x, y) for x in range(SIDE) if abs(x + 0.5 - cx) <= width}
    return points
