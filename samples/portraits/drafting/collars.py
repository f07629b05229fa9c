"""What is worn at the neck, drawn over the shoulders: each function gets the layer, the
person, the top row of the shoulders and the cloth's material."""

from .shading import SIDE, Material, cylinder_normal, shoulders_normal
from .shapes import mirror_x, polygon, rect, thick_line

NAVY = Material("B", ".", "b", t_light=0.985, t_shade=0.1)
RED = Material("r", "R")
SHADES = {"r": "R", "b": "B", "g": "G", "y": "Y", "m": "M", "c": "C"}


def round_neck(layer, person, top, cloth):
    # A ribbed edge in the cloth's shade, dipping in the middle.
    w = round(person.rx * 0.55)
    for x in range(int(person.hx - w - 1), int(person.hx + w + 1)):
        dip = 1 if abs(x + 0.5 - person.hx) < w - 1 else 0
        layer.put(x, top + 1 + dip, cloth.shade or cloth.base)


def v_neck(layer, person, top, cloth):
    for dy in range(6):
        w = round((6 - dy) * 0.7)
        layer.fill(rect(int(person.hx - w), top + dy, int(person.hx + w) - 1, top + dy),
                   person.skin.base)
        layer.put(int(person.hx - w - 1), top + dy, cloth.shade)
        layer.put(int(person.hx + w), top + dy, cloth.shade)
    layer.fill(rect(int(person.hx - 2), top, int(person.hx + 1), top), person.skin.shade)


def open_jacket(layer, person, top, cloth, tie="r"):
    # Lapels open on a white shirt with pointed collar tips, and a tie.
    hx = int(person.hx)
    for dy in range(14):
        w = max(0, 6 - dy // 2)
        layer.fill(rect(hx - w - 1, top + dy, hx + w, top + dy), "w")
        layer.put(hx - w - 2, top + dy, cloth.shade)
        layer.put(hx + w + 1, top + dy, cloth.shade)
    layer.stamp(hx - 4, top, ["ww    ww", " sw  ws ", "  s  s  "])
    if tie:
        dark = SHADES.get(tie, "k")
        layer.stamp(hx - 1, top + 1, [tie + tie, dark + tie, tie + dark, tie + tie,
                                       tie + dark, dark + tie, tie + tie, " " + dark])


def bow_tie(layer, person, top, cloth):
    open_jacket(layer, person, top, cloth, tie=None)
    layer.stamp(int(person.hx) - 4, top + 1, ["rr    rr", "rRrrrrRr", "rr    rr"])


def school_collar(layer, person, top, cloth):
    # The standing collar of a boys' school uniform, its white liner, brass buttons.
    hx = int(person.hx)
    w = round(person.rx * 0.45) + 1
    layer.fill(rect(hx - w, top - 2, hx + w - 1, top), cloth.base)
    layer.fill(rect(hx - w, top - 3, hx + w - 1, top - 3), "s")
    layer.fill(rect(hx - 1, top - 2, hx, top - 2), cloth.shade)
    layer.fill(rect(hx - 1, top - 1, hx, SIDE - 1), cloth.shade)
    for y in range(top + 3, SIDE, 6):
        layer.stamp(hx - 1, y, ["yY"])


def sailor_collar(layer, person, top, cloth):
    # A navy sailor collar over the shoulders, a white stripe along it, a red scarf.
    hx = person.hx
    flap = polygon([(hx - 12, top - 0.5), (hx - 17, top + 10), (hx - 3, top + 12), (hx, top + 6),
                    (hx + 3, top + 12), (hx + 17, top + 10), (hx + 12, top - 0.5)])
    layer.paint(flap, NAVY, shoulders_normal(hx, top, person.half))
    stripe = polygon([(hx - 14, top + 2), (hx - 16, top + 8.5), (hx - 15, top + 9.5),
                      (hx - 13, top + 3)])
    layer.fill(stripe | mirror_x(stripe, hx), "w")
    throat = polygon([(hx - 4, top - 0.5), (hx, top + 6), (hx + 4, top - 0.5)])
    layer.paint(throat, person.skin, cylinder_normal(hx, 4))
    layer.stamp(int(hx) - 3, top + 5, ["rrRRr ", "rrRRrr", " r  r ", "rr  rr"])


def kimono_collar(layer, person, top, cloth):
    # Two white collar bands cross below the throat, the right-hand one over the left.
    hx = person.hx
    throat = polygon([(hx - 5.5, top - 1), (hx, top + 7), (hx + 5.5, top - 1)])
    layer.paint(throat, person.skin, cylinder_normal(hx, 5))
    layer.fill(rect(int(hx) - 1, top + 1, int(hx), top + 2), person.skin.shade)
    layer.fill(thick_line(hx + 6, top - 1.5, hx - 1, top + 9, 2.6), "s")
    layer.fill(thick_line(hx - 6, top - 1.5, hx + 1.5, top + 10, 2.6), "w")


def leather_jacket(layer, person, top, cloth):
    # Open on a red shirt; black lapel edges, silver zip edges below them.
    hx = person.hx
    shirt = polygon([(hx - 5, top - 0.5), (hx - 4, SIDE), (hx + 4, SIDE), (hx + 5, top - 0.5)])
    layer.paint(shirt, RED, cylinder_normal(hx, 5))
    layer.fill(rect(int(hx) - 3, top, int(hx) + 2, top), person.skin.shade)
    for side in (-1, 1):
        layer.fill(thick_line(hx + side * 5, top - 1, hx + side * 9, top + 3, 1.2)
                   | thick_line(hx + side * 9, top + 3, hx + side * 5, top + 13, 1.2), ".")
        layer.fill(thick_line(hx + side * 4.5, top + 13, hx + side * 4.5, SIDE, 1), "s")


def track_jacket(layer, person, top, cloth):
    # A stand collar with a white edge, a white zip, white stripes down the sleeves.
    hx = int(person.hx)
    w = round(person.rx * 0.45) + 2
    layer.paint(rect(hx - w, top - 2, hx + w - 1, top + 1), cloth, cylinder_normal(hx, w + 1))
    layer.fill(rect(hx - w, top - 3, hx + w - 1, top - 3), "w")
    layer.fill(rect(hx, top - 2, hx, SIDE - 1), "w")
    layer.stamp(hx, top + 2, ["ss"])
    for side in (-1, 1):
        x0 = person.hx + side * (person.half - 4.5)
        layer.fill(thick_line(x0, top + 3, x0 + side * 3, SIDE, 1.6), "w")


def turtleneck(layer, person, top, cloth):
    hx = int(person.hx)
    w = round(person.rx * 0.45) + 1
    layer.paint(rect(hx - w, top - 4, hx + w - 1, top + 1), cloth, cylinder_normal(hx, w + 1))
    for x in range(hx - w, hx + w, 2):  # the folds of the roll
        layer.put(x, top - 3, cloth.shade)
        layer.put(x, top - 1, cloth.shade)


def cardigan(layer, person, top, cloth):
    # A V neck, a white blouse showing down the front, buttons.
    v_neck(layer, person, top, cloth)
    hx = int(person.hx)
    layer.fill(rect(hx - 1, top + 6, hx, SIDE - 1) | rect(hx - 1, top, hx, top + 1), "w")
    for y in range(top + 8, SIDE, 5):
        layer.put(hx - 2, y, "s")


COLLARS = {"round": round_neck, "v": v_neck, "suit": open_jacket, "bowtie": bow_tie,
           "gakuran": school_collar, "sailor": sailor_collar, "kimono": kimono_collar,
           "leather": leather_jacket, "zip": track_jacket, "turtle": turtleneck,
           "cardigan": cardigan}
