"""The face (eyes, nose, mouth) and what a person wears on the head or face. The extras are
functions of (layer, person), drawn after the face in the order given."""

import math

from .shading import Material, ellipse_normal
from .shapes import ellipse, polygon, rect

# The left eye as seen, anchored at its top left; the right eye is its mirror image.
EYES = {
    "dot": ["..", ".."],
    "man": ["...", ".B."],
    "round": ["....", ".wb.", ".Bb.", " .. "],
    "girl": ["....", ".wb.", ".Bb.", " .. "],
    "girl-green": ["....", ".wg.", ".Gg.", " .. "],
    "wide": ["....", ".w..", ".w..", " .. "],
    "closed": [".  .", " .. "],
    "smiling": [" .. ", ".  ."],
    "sleepy": ["kkk", "..."],
    "narrow": ["...", "   "],
    "old": ["k..", "...", "  k"],
}

MOUTHS = {
    "smile": ["R   R", " RRR "],
    "grin": ["RRRRR", "RwwwR", " RRR "],
    "open": [" RRR ", "RrrrR", " RRR "],
    "flat": ["RRR"],
    "small": ["RR"],
    "o": [" R ", "R R", " R "],
    "smirk": ["    R", " RRR "],
    "lipstick": [" rr ", "rRRr", " rr "],
}


def nearest(value):
    """The pixel column nearest to value, halves rounding up (not to even)."""
    return math.floor(value + 0.5)


def mirrored(p, x):
    """The column that mirrors column x about the middle of the face."""
    return int(2 * p.hx) - 1 - x


def draw(layer, p):
    art = EYES[p.eyes]
    width = len(art[0])
    left = nearest(p.hx - p.eye_dx - width / 2)
    layer.stamp(left, p.eye_y - 1, art)
    layer.stamp(mirrored(p, left + width - 1), p.eye_y - 1, art, mirror=True)
    nose_y, nose_x = int(p.hy + p.ry * 0.4), int(p.hx + 0.5)
    layer.fill({(nose_x, nose_y), (nose_x, nose_y + 1), (nose_x - 1, nose_y + 1)}, p.skin.shade)
    if p.mouth:
        art = MOUTHS[p.mouth]
        layer.stamp(nearest(p.hx - len(art[0]) / 2), int(p.hy + p.ry * 0.62), art)


def brows(colour="k", lift=0, length=4):
    def draw_brows(layer, p):
        y = p.eye_y - 3 - lift
        left = nearest(p.hx - p.eye_dx - length / 2)
        xs = range(left, left + length)
        layer.fill({(x, y) for x in xs} | {(mirrored(p, x), y) for x in xs}, colour)
    return draw_brows


def glasses(frame="k"):
    def draw_glasses(layer, p):
        y = p.eye_y - 2
        cx = nearest(p.hx - p.eye_dx)
        rim = {(x, yy) for x, yy in rect(cx - 3, y, cx + 2, y + 4)
               if x in (cx - 3, cx + 2) or yy in (y, y + 4)}
        layer.fill(rim | {(mirrored(p, x), yy) for x, yy in rim}, frame)
        layer.fill({(int(p.hx) - 1, y + 1), (int(p.hx), y + 1)}, frame)
    return draw_glasses


def cheeks(colour="m"):
    def draw_cheeks(layer, p):
        y = int(p.hy + p.ry * 0.4)
        x = nearest(p.hx - p.eye_dx - 2)
        layer.fill({(x, y), (x + 1, y), (mirrored(p, x), y), (mirrored(p, x + 1), y)}, colour)
    return draw_cheeks


def moustache(colour="k"):
    def draw_moustache(layer, p):
        c = colour
        layer.stamp(nearest(p.hx) - 4, int(p.hy + p.ry * 0.55),
                    [" " + c * 6 + " ", c * 3 + "  " + c * 3])
    return draw_moustache


def wrinkles(colour="s"):
    """Crow's feet beside the eyes."""
    def draw_wrinkles(layer, p):
        x = nearest(p.hx - p.eye_dx - 2.5)
        for column in (x, mirrored(p, x)):
            layer.fill({(column, p.eye_y), (column, p.eye_y + 1)}, colour)
    return draw_wrinkles


def freckles(colour="s"):
    def draw_freckles(layer, p):
        y = int(p.hy + p.ry * 0.35)
        for side in (-1, 1):
            x = nearest(p.hx + side * p.eye_dx)
            layer.fill({(x - 1, y), (x + 1, y + 1)}, colour)
    return draw_freckles


def earrings(colour="y"):
    def draw_earrings(layer, p):
        x = nearest(p.hx - p.rx + 0.2)
        layer.fill({(x, int(p.hy + 5)), (mirrored(p, x), int(p.hy + 5))}, colour)
    return draw_earrings


def headband(colour):
    def draw_headband(layer, p):
        y = int(p.hy - p.ry * 0.55)
        layer.fill(rect(int(p.hx - p.rx - 1), y, int(p.hx + p.rx), y), colour)
    return draw_headband


def baseball_cap(colour, shade, brim):
    """A cap with its peak to the right."""
    def draw_cap(layer, p):
        cx, cy = p.hx, p.hy - p.ry * 0.45
        dome = {(x, y) for x, y in ellipse(cx, cy, p.rx + 1.8, p.ry * 0.62) if y < cy + 1}
        layer.paint(dome, Material(colour, shade), ellipse_normal(cx, cy + 2, p.rx + 2, p.ry * 0.8))
        y = int(cy + 1)
        layer.fill(rect(int(cx - 2), y, int(cx + p.rx + 6), y), brim)
        layer.fill(rect(int(cx), y + 1, int(cx + p.rx + 5), y + 1), brim)
    return draw_cap


def student_cap(colour="B", badge="y"):
    """The flat-topped cap of a school uniform, a badge on the front, a black peak."""
    def draw_cap(layer, p):
        cx, top = p.hx, int(p.hy - p.ry - 2)
        crown = {(x, y) for x, y in rect(int(cx - p.rx - 2), top, int(cx + p.rx + 1), top + 5)
                 if not (y == top and (x < cx - p.rx or x > cx + p.rx - 1))}
        layer.paint(crown, Material(colour, ".", "b"), ellipse_normal(cx, top + 6, p.rx + 3, 8))
        layer.fill(rect(int(cx - p.rx - 1), top + 6, int(cx + p.rx), top + 6), ".")
        layer.fill(rect(int(cx - p.rx + 1), top + 7, int(cx + p.rx - 2), top + 7), ".")
        layer.stamp(int(cx) - 1, top + 2, [badge + badge, "Y" + badge])
    return draw_cap


def flat_cap(colour="Y", fleck="k", brim="R"):
    """A tweed hunting cap: a flat crown pulled forward, a short brim over the brow."""
    def draw_cap(layer, p):
        cx = p.hx + 0.5
        edge = p.hy - p.ry * 0.35
        crown = {(x, y) for x, y in ellipse(cx + 0.5, p.hy - p.ry * 0.55, p.rx + 2.2, p.ry * 0.55)
                 if y <= edge}
        layer.paint(crown, Material(colour, fleck),
                    ellipse_normal(cx, p.hy - p.ry * 0.3, p.rx + 2, p.ry * 0.7))
        # The tweed: a sparse fleck over the lit cloth.
        layer.fill({(x, y) for x, y in crown
                    if (x * 3 + y * 2) % 7 == 0 and layer.get(x, y) == colour}, fleck)
        y = int(edge) + 1
        layer.fill(rect(int(cx - p.rx + 1), y, int(cx + p.rx - 1), y), brim)
        layer.fill(rect(int(cx - p.rx + 3), y + 1, int(cx + p.rx - 3), y + 1), ".")
    return draw_cap


def crest(tone):
    """A standing crest of spikes along the middle of a shaved head."""
    def draw_crest(layer, p):
        top = p.hy - p.ry
        points = set()
        for i, (dx, h) in enumerate(((-4, 6), (-1.5, 9), (1.5, 10), (4, 7))):
            points |= polygon([(p.hx + dx - 2.4, top + 4), (p.hx + dx - 0.3 + i * 0.4, top - h + 2),
                               (p.hx + dx + 2.4, top + 4)])
        layer.paint(points, tone.without_light(), ellipse_normal(p.hx, top - 1, 6, 8))
        for dx, h in ((-1.5, 9), (1.5, 10)):
            layer.put(int(p.hx + dx - 0.5), int(top - h + 4), tone.light or tone.base)
    return draw_crest
