"""Light and tone on a 48 x 48 layer: a shape is shaded from its surface normal, with one light
from the upper left and front, into two or three palette colours, and the boundary between
two tones is an ordered (Bayer) dither, as the 16-colour machines did it."""

import math

SIDE = 48
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
_TOWARDS_LIGHT = (-0.35, -0.45, 0.82)
LIGHT = tuple(c / math.hypot(*_TOWARDS_LIGHT) for c in _TOWARDS_LIGHT)


def dither_threshold(x, y):
    """0..1, from the 4 x 4 Bayer matrix; in stage coordinates, since every place starts on a
    multiple of 8 pixels."""
    return (BAYER[y % 4][x % 4] + 0.5) / 16


class Material:
    """A base colour, an optional shade and highlight (grid characters), and the light levels
    (0..1) where they take over; each boundary is dithered over +-band."""

    def __init__(self, base, shade=None, light=None, t_light=0.97, t_shade=0.32, band=0.07):
        self.base, self.shade, self.light = base, shade, light
        self.t_light, self.t_shade, self.band = t_light, t_shade, band

    def without_light(self):
        return Material(self.base, self.shade, None, self.t_light, self.t_shade, self.band)

    def tone(self, intensity, x, y):
        def blend(upper, lower, threshold):
            share = (intensity - (threshold - self.band)) / (2 * self.band)
            return upper if share > dither_threshold(x, y) else lower

        if self.light and intensity > self.t_light - self.band:
            return blend(self.light, self.base, self.t_light)
        if self.shade is None or intensity > self.t_shade + self.band:
            return self.base
        if intensity > self.t_shade - self.band:
            return blend(self.base, self.shade, self.t_shade)
        return self.shade


class Layer:
    """One figure: a grid character per pixel, None where the figure is not."""

    def __init__(self):
        self.px = [[None] * SIDE for _ in range(SIDE)]

    def put(self, x, y, colour):
        if 0 <= x < SIDE and 0 <= y < SIDE and colour is not None:
            self.px[y][x] = colour

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < SIDE and 0 <= y < SIDE else None

    def fill(self, points, colour):
        for x, y in points:
            self.put(x, y, colour)

    def paint(self, points, material, normal):
        for x, y in points:
            nx, ny, nz = normal(x, y)
            intensity = max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
            self.put(x, y, material.tone(intensity, x, y))

    def stamp(self, left, top, art, mirror=False):
        """Small hand-drawn pieces: rows of grid characters, a blank leaves the pixel."""
        for dy, line in enumerate(art):
            for dx, colour in enumerate(line[::-1] if mirror else line):
                if colour != " ":
                    self.put(left + dx, top + dy, colour)

    def outline(self, colour="."):
        """A one-pixel ring round the figure, so that it stands out against one behind it."""
        ring = [(x, y) for y in range(SIDE) for x in range(SIDE) if self.px[y][x] is None and any(
            self.get(x + dx, y + dy) is not None for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        self.fill(ring, colour)

    def grid(self):
        """48 rows of grid characters, black where the figure is not."""
        return ["".join(colour or "." for colour in row) for row in self.px]

    def under(self, backdrop):
        """Fills the empty pixels from a backdrop layer."""
        for y in range(SIDE):
            for x in range(SIDE):
                if self.px[y][x] is None:
                    self.px[y][x] = backdrop.px[y][x]
        return self


def _unit(nx, ny, nz):
    length = math.sqrt(nx * nx + ny * ny + nz * nz) or 1.0
    return nx / length, ny / length, nz / length


def ellipse_normal(cx, cy, rx, ry):
    """The normal of a dome over the ellipse; outside it, the rim's."""
    def normal(x, y):
        nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
        r2 = nx * nx + ny * ny
        if r2 > 1:
            r = math.sqrt(r2)
            nx, ny, r2 = nx / r, ny / r, 1.0
        return _unit(nx, ny, math.sqrt(max(0.0, 1 - r2)))
    return normal


def cylinder_normal(cx, rx):
    """An upright cylinder: a neck, a sleeve, a strip of cloth."""
    def normal(x, y):
        nx = max(-1.0, min(1.0, (x + 0.5 - cx) / rx))
        return nx, 0.0, math.sqrt(1 - nx * nx)
    return normal


def shoulders_normal(cx, top, half, drop=9):
    """Shoulders: rounded over the top for `drop` rows, then a cylinder."""
    def normal(x, y):
        nx = max(-1.0, min(1.0, (x + 0.5 - cx) / (half + 0.5)))
        t = (y + 0.5 - top) / drop
        ny = -0.8 * max(0.0, 1 - t) if t < 1 else 0.0
        return _unit(nx, ny, math.sqrt(max(0.05, 1 - nx * nx - ny * ny)))
    return normal
