"""The cast of the sample stage: who stands at which slot, and the patterns that only the
animations show. Slots 2 and 3 stand furthest back, beside the figure at the top centre; slots
11 and 12 in the middle, before them; slots 4 to 6 in front, behind the question box's top
line, which runs along their shoulders like a desk's edge."""

import math

from .face import (baseball_cap, brows, cheeks, crest, earrings, flat_cap, freckles, glasses,
                   headband, moustache, student_cap, wrinkles)
from .hair import TONES
from .person import CLOTH, SKIN, Person, draw
from .shading import SIDE, Layer, cylinder_normal, dither_threshold, ellipse_normal
from .shapes import ellipse, thick_line

# The pixel row of the question box's top line within a front slot: the figures stop above it.
DESK_EDGE = 31


def audience(**measures):
    measures.setdefault("fade", 0 if "clip" in measures else 4)
    return draw(Person(**measures))


def front_row(**measures):
    return audience(outline=True, clip=DESK_EDGE - 1, **measures)


def spotlight(inner, outer, cx=24, cy=18, r1=14, r2=24):
    """A round glow behind the host, dithered out from inner to outer."""
    layer = Layer()
    for y in range(SIDE):
        for x in range(SIDE):
            share = (math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r1) / (r2 - r1)
            layer.px[y][x] = inner if share < dither_threshold(x, y) else outer
    return layer


def raised_arm(shoulder, hand, cloth, width=6):
    def draw_arm(layer, p):
        (sx, sy), (hx, hy) = shoulder, hand
        sleeve = thick_line(sx, sy, hx, hy + 3, width)
        layer.paint(sleeve, CLOTH[cloth],
                    cylinder_normal(sx if abs(hx - sx) < 3 else (sx + hx) / 2, width))
        layer.paint(ellipse(hx, hy, 2.6, 3.2), SKIN, ellipse_normal(hx, hy, 2.6, 3.2))
        layer.fill({(int(hx + fx), int(hy - 3.5)) for fx in (-2, 0, 2)}, "w")  # fingers
        layer.put(int(hx - 3), int(hy - 1), "w")  # thumb
        layer.put(int(hx - 1), int(hy + 3), SKIN.shade)
    return draw_arm


def host():
    person = Person(hair="parted", hair_tone="brown", cloth="grey", collar="bowtie",
                    eyes="round", mouth="grin", hy=17.5, rx=10.5, ry=12.5, half=21,
                    extras=[brows("Y")])
    return draw(person).under(spotlight("b", "B"))


def master(speaking):
    return draw(Person(hair="bald", hair_tone="grey", cloth="navy", collar="kimono", eyes="man",
                       mouth="open" if speaking else "flat", hy=17, rx=10, ry=12.5, fade=5,
                       extras=[glasses("k"), brows("k", lift=1, length=5), moustache("k"),
                               wrinkles("s")]))


ARM = {"answering": (41, 30), "wave-1": (42, 24), "wave-2": (38, 22)}


def assistant(pose):
    extras = [cheeks()]
    if pose in ARM:
        extras.append(raised_arm((38, 40), ARM[pose], "pink"))
    return draw(Person(hair="pigtails", hair_tone="red", cloth="pink", collar="sailor", hy=17,
                       eyes="closed" if pose == "wave-2" else "girl",
                       mouth="open" if pose in ("answering", "wave-2") else "smile",
                       extras=extras))


def slots():
    """slot -> (name, layer) for the 19 places of the stage."""
    return {
        0: ("host", host()),
        1: ("master", master(False)),
        2: ("student-cap", audience(
            hx=33, hy=13, rx=8.5, ry=10, half=15, hair="short", hair_tone="black", cloth="navy",
            collar="gakuran", extras=[student_cap(), brows()])),
        3: ("girl-bob", audience(
            hx=15, hy=13, rx=8.5, ry=10, half=15, hair="bob", hair_tone="black", cloth="white",
            collar="sailor", eyes="girl", extras=[cheeks()])),
        4: ("boy-spiky", front_row(
            hy=13.5, ry=11, half=18, hair="spiky", hair_tone="brown", cloth="yellow",
            collar="round", mouth="grin", extras=[brows()])),
        5: ("grandpa", front_row(
            hy=13.5, ry=11, hair="short", hair_tone="grey", cloth="olive", collar="cardigan",
            eyes="old", mouth="flat", extras=[moustache("k"), brows("k"), wrinkles(), flat_cap()])),
        6: ("girl-bun", front_row(
            hy=14, ry=11, hair="bun", hair_tone="auburn", cloth="teal", collar="v",
            eyes="smiling", extras=[cheeks()])),
        7: ("man-glasses", audience(
            hy=16.5, half=21, hair="parted", hair_tone="dark", cloth="grey", collar="suit",
            eyes="man", mouth="flat", extras=[glasses(), brows()])),
        8: ("girl-long", audience(
            hy=17.5, rx=9.5, half=17, hair="long", hair_tone="purple", cloth="white",
            collar="round", eyes="girl", extras=[cheeks()])),
        9: ("boy-curly", audience(
            hy=19, rx=9.5, ry=11, half=17, hair="curly", hair_tone="brown", cloth="blue",
            collar="round", eyes="round", mouth="o", extras=[freckles()])),
        10: ("woman-red", audience(
            hy=17, half=18, hair="wavy", hair_tone="red", cloth="forest", collar="cardigan",
            eyes="girl-green", mouth="lipstick", extras=[earrings()])),
        11: ("man-moustache", audience(
            outline=True, hy=16, rx=10.5, half=21, hair="slick", hair_tone="dark",
            cloth="maroon", collar="suit", eyes="man", mouth="flat",
            extras=[moustache("k"), brows()])),
        12: ("girl-pigtails", audience(
            outline=True, hy=18, rx=9.5, ry=11.5, half=16, hair="pigtails", hair_tone="blonde",
            cloth="red", collar="round", eyes="wide", extras=[cheeks()])),
        13: ("boy-sleepy", audience(
            hy=17, half=19, hair="messy", hair_tone="navy", cloth="silver", collar="turtle",
            eyes="sleepy", mouth="small")),
        14: ("lady-glasses", audience(
            hy=17.5, half=18, hair="bun", hair_tone="grey", cloth="purple", collar="kimono",
            eyes="man", extras=[glasses("y"), wrinkles()])),
        15: ("runner-cap", audience(
            hy=16, half=20, hair="cap", hair_tone="brown", cloth="blue", collar="zip",
            mouth="grin", extras=[baseball_cap("r", "R", "R"), brows()])),
        16: ("punk-green", audience(
            hy=16.5, half=20, hair="shaved", hair_tone="green", cloth="grey", collar="leather",
            eyes="narrow", mouth="smirk", extras=[crest(TONES["green"]), earrings("s"), brows()])),
        17: ("girl-teal", audience(
            hy=17.5, rx=9.5, half=17, hair="bob", hair_tone="teal", cloth="yellow", collar="v",
            eyes="closed", mouth="grin", extras=[headband("r")])),
        18: ("assistant-waiting", assistant("waiting")),
    }


def animation_frames():
    """pattern -> (name, layer) for the patterns no slot starts with."""
    return {2: ("master-speaking", master(True)),
            20: ("assistant-answering", assistant("answering")),
            21: ("assistant-wave-1", assistant("wave-1")),
            22: ("assistant-wave-2", assistant("wave-2"))}
