"""A person head and shoulders, drawn from a few measures and named parts: the body and its
clothes here, the hair in hair.py, the face and what is worn on it in face.py."""

from . import collars, face, hair
from .shading import (SIDE, Layer, Material, cylinder_normal, dither_threshold, ellipse_normal,
                      shoulders_normal)
from .shapes import ellipse, face_shape, rect, shoulders_shape

SKIN = Material("w", "s")

# Cloth: (base, shade, highlight). Dark cloth shades to black only at its very rim, so that it
# does not melt into the black stage.
CLOTH = {
    "blue": Material("b", "B"), "green": Material("g", "G"), "red": Material("r", "R"),
    "cyan": Material("c", "C"), "pink": Material("m", "M"), "yellow": Material("y", "Y"),
    "white": Material("w", "s"), "silver": Material("s", "k", "w", t_light=0.985),
    "navy": Material("B", ".", "b", t_light=0.985, t_shade=0.1),
    "forest": Material("G", ".", "g", t_light=0.99, t_shade=0.1),
    "maroon": Material("R", ".", "r", t_light=0.99, t_shade=0.1),
    "teal": Material("C", ".", "c", t_light=0.99, t_shade=0.1),
    "purple": Material("M", ".", "m", t_light=0.99, t_shade=0.1),
    "olive": Material("Y", ".", "y", t_light=0.99, t_shade=0.1),
    "grey": Material("k", ".", "s", t_light=0.985, t_shade=0.1),
}


class Person:
    """Measures in layer pixels: the head's centre (hx, hy) and half axes (rx, ry), the
    shoulders' half width. `fade` dithers the bottom rows away; `clip` ends the figure at a
    row (a desk edge in front)."""

    def __init__(self, **measures):
        self.hx, self.hy, self.rx, self.ry = 24.0, 16.5, 10.0, 12.0
        self.half = 20
        self.skin = SKIN
        self.cloth = "blue"
        self.collar = "round"
        self.hair = "short"
        self.hair_tone = "black"
        self.eyes = "dot"
        self.mouth = "smile"
        self.extras = []
        self.sheen = (0.66, 0.84)
        self.fade = 0
        self.clip = None
        self.outline = False
        unknown = set(measures) - set(self.__dict__)
        if unknown:
            raise TypeError(f"a person has no {', '.join(sorted(unknown))}")
        self.__dict__.update(measures)
        self.shoulder = int(self.hy + self.ry) + 1
        self.cloth_material = CLOTH[self.cloth]
        self.hair_material = hair.TONES[self.hair_tone]

    @property
    def chin(self):
        return int(self.hy + self.ry)

    @property
    def eye_y(self):
        return int(self.hy + self.ry * 0.12)

    @property
    def eye_dx(self):
        return round(self.rx * 0.42)


def draw(person):
    layer = Layer()
    hair.draw_back(layer, person)
    neck(layer, person)
    shoulders(layer, person)
    ears(layer, person)
    layer.paint(face_shape(person.hx, person.hy, person.rx, person.ry), person.skin,
                ellipse_normal(person.hx, person.hy, person.rx, person.ry * 1.1))
    hair.draw_front(layer, person)
    face.draw(layer, person)
    for extra in person.extras:
        extra(layer, person)
    if person.fade:
        fade(layer, person.fade)
    if person.clip is not None:
        for y in range(person.clip + 1, SIDE):
            layer.px[y] = [None] * SIDE
    if person.outline:
        layer.outline()
    return layer


def shoulders(layer, person):
    top = person.shoulder
    layer.paint(shoulders_shape(person.hx, top, person.half), person.cloth_material,
                shoulders_normal(person.hx, top, person.half))
    collars.COLLARS[person.collar](layer, person, top, person.cloth_material)


def neck(layer, person):
    w = max(3, round(person.rx * 0.38))
    points = rect(int(person.hx - w), int(person.hy + person.ry * 0.5), int(person.hx + w - 1),
                  person.shoulder + 1)
    layer.paint(points, person.skin, cylinder_normal(person.hx - 1, w + 1))
    # The chin casts its shadow on the neck.
    layer.fill({(x, y) for x, y in points if y <= person.chin + 1}, person.skin.shade)


def ears(layer, person):
    for side in (-1, 1):
        cx, cy = person.hx + side * (person.rx - 0.3), person.hy + 1.5
        layer.paint(ellipse(cx, cy, 1.9, 3.0), person.skin, ellipse_normal(cx, cy, 2.0, 3.0))


def fade(layer, rows):
    """The bottom rows dither away into the dark: the bust ends softly, not at a ruled line."""
    for i in range(rows):
        y = SIDE - rows + i
        for x in range(SIDE):
            if dither_threshold(x, y) < (i + 1.5) / (rows + 1):
                layer.px[y][x] = None
