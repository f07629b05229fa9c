#!/usr/bin/env python3
"""Draws the first drafts of the sample portraits as text grids (one character per palette
index, see qa98pack image --help). The grids, not this script, are the sources the build packs;
run it again only to start over: it overwrites NN-*.txt in this folder."""

import math
import pathlib

SIDE = 48
HERE = pathlib.Path(__file__).resolve().parent

# Palette characters: . black, b blue, g green, c cyan, r red, m magenta, y yellow, w white,
# k grey, B navy, G dark green, C teal, R maroon, M purple, Y olive, s silver.


class Canvas:
    def __init__(self, background="."):
        self.cells = [[background] * SIDE for _ in range(SIDE)]

    def put(self, x, y, colour):
        if 0 <= x < SIDE and 0 <= y < SIDE:
            self.cells[y][x] = colour

    def ellipse(self, cx, cy, rx, ry, colour, outline=None):
        for y in range(SIDE):
            for x in range(SIDE):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d <= 1.0:
                    self.put(x, y, colour)
        if outline:
            for y in range(SIDE):
                for x in range(SIDE):
                    if self.cells[y][x] != colour:
                        continue
                    inside = lambda px, py: ((px + 0.5 - cx) / rx) ** 2 + ((py + 0.5 - cy) / ry) ** 2 <= 1.0
                    if not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                        self.put(x, y, outline)

    def rect(self, x1, y1, x2, y2, colour):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.put(x, y, colour)

    def pixels(self, points, colour):
        for x, y in points:
            self.put(x, y, colour)

    def text(self):
        return "\n".join("".join(row) for row in self.cells) + "\n"


def shoulders(canvas, colour, trim=None, neck="s", top=37):
    canvas.rect(21, 32, 26, top, neck)
    for y in range(top, SIDE):
        half = min(20, 8 + (y - top) * 3)
        canvas.rect(24 - half, y, 23 + half, y, colour)
    if trim:
        canvas.pixels([(24 - 3 + i, top + i) for i in range(3)], trim)
        canvas.pixels([(23 + 3 - i, top + i) for i in range(3)], trim)


def head(canvas, skin="w", shade="s"):
    canvas.ellipse(24, 21, 10.5, 12.5, skin, outline=shade)
    canvas.pixels([(13, 21), (13, 22), (34, 21), (34, 22)], shade)  # ears


def eyes(canvas, style="dot", colour="."):
    if style == "dot":
        canvas.rect(19, 21, 20, 23, colour)
        canvas.rect(27, 21, 28, 23, colour)
        canvas.pixels([(19, 21), (27, 21)], "w")
    elif style == "closed":
        canvas.pixels([(18, 22), (19, 23), (20, 23), (21, 22)], colour)
        canvas.pixels([(26, 22), (27, 23), (28, 23), (29, 22)], colour)
    elif style == "glasses":
        for x0 in (16, 25):
            canvas.rect(x0, 20, x0 + 6, 20, "k")
            canvas.rect(x0, 24, x0 + 6, 24, "k")
            canvas.rect(x0, 20, x0, 24, "k")
            canvas.rect(x0 + 6, 20, x0 + 6, 24, "k")
        canvas.rect(23, 21, 24, 21, "k")
        canvas.rect(19, 22, 20, 22, colour)
        canvas.rect(28, 22, 29, 22, colour)
    elif style == "wide":
        canvas.rect(18, 20, 21, 23, "w")
        canvas.rect(26, 20, 29, 23, "w")
        canvas.rect(19, 21, 20, 23, colour)
        canvas.rect(27, 21, 28, 23, colour)
        canvas.rect(18, 19, 21, 19, "k")
        canvas.rect(26, 19, 29, 19, "k")
    elif style == "sleepy":
        canvas.rect(18, 22, 21, 22, "k")
        canvas.rect(26, 22, 29, 22, "k")
        canvas.rect(19, 23, 20, 23, colour)
        canvas.rect(27, 23, 28, 23, colour)


def brows(canvas, colour, lift=0):
    canvas.rect(18, 18 - lift, 21, 18 - lift, colour)
    canvas.rect(26, 18 - lift, 29, 18 - lift, colour)


def mouth(canvas, style="smile"):
    if style == "smile":
        canvas.pixels([(21, 28), (22, 29), (23, 29), (24, 29), (25, 29), (26, 28)], "R")
    elif style == "open":
        canvas.rect(21, 28, 26, 28, "R")
        canvas.rect(22, 29, 25, 30, "R")
        canvas.rect(23, 30, 24, 30, "r")
    elif style == "flat":
        canvas.rect(22, 29, 25, 29, "R")
    elif style == "o":
        canvas.rect(23, 28, 24, 30, "R")
    elif style == "grin":
        canvas.rect(20, 28, 27, 28, "R")
        canvas.rect(21, 29, 26, 29, "w")
        canvas.rect(22, 30, 25, 30, "R")


def cheeks(canvas):
    canvas.pixels([(16, 26), (17, 26), (30, 26), (31, 26)], "m")


def nose(canvas):
    canvas.pixels([(24, 25), (24, 26)], "s")


def hair(canvas, style, colour, light=None):
    if style == "short":
        canvas.ellipse(24, 12, 11.5, 6.5, colour)
        canvas.rect(13, 12, 15, 19, colour)
        canvas.rect(33, 12, 35, 19, colour)
    elif style == "long":
        canvas.ellipse(24, 13, 12.5, 8, colour)
        canvas.rect(11, 15, 15, 36, colour)
        canvas.rect(33, 15, 37, 36, colour)
    elif style == "bob":
        canvas.ellipse(24, 13, 12.5, 8, colour)
        canvas.rect(11, 15, 15, 29, colour)
        canvas.rect(33, 15, 37, 29, colour)
        canvas.rect(16, 13, 31, 16, colour)
    elif style == "spiky":
        canvas.ellipse(24, 12, 11.5, 6.5, colour)
        for i, x in enumerate(range(12, 36, 4)):
            tip = 2 if i % 2 else 3
            for y in range(tip, 8):
                spread = (y - tip) // 2
                canvas.rect(x + 1 - spread, y, x + 2 + spread, y, colour)
        canvas.rect(13, 12, 14, 18, colour)
        canvas.rect(34, 12, 35, 18, colour)
    elif style == "bun":
        canvas.ellipse(24, 12, 11.5, 6.5, colour)
        canvas.ellipse(24, 4, 5, 4, colour)
        canvas.rect(13, 14, 14, 20, colour)
        canvas.rect(34, 14, 35, 20, colour)
    elif style == "parted":
        canvas.ellipse(24, 12, 11.5, 6.5, colour)
        canvas.ellipse(17, 14, 4, 3.5, colour)
        canvas.rect(13, 12, 15, 20, colour)
        canvas.rect(33, 12, 35, 20, colour)
        canvas.pixels([(20, y) for y in range(7, 12)], "k" if colour != "k" else "s")
    elif style == "bald":
        canvas.rect(12, 17, 14, 23, colour)
        canvas.rect(33, 17, 35, 23, colour)
    elif style == "pigtails":
        canvas.ellipse(24, 12, 11.5, 6.5, colour)
        canvas.ellipse(9, 22, 3.5, 6, colour)
        canvas.ellipse(38, 22, 3.5, 6, colour)
        canvas.rect(13, 14, 14, 19, colour)
        canvas.rect(33, 14, 34, 19, colour)
    elif style == "curly":
        for cx, cy in ((15, 12), (20, 9), (26, 8), (32, 11), (14, 17), (34, 16), (24, 10)):
            canvas.ellipse(cx, cy, 4.5, 4.5, colour)
    if light:
        canvas.pixels([(18, 8), (19, 8), (20, 8), (21, 9)], light)


def cap(canvas, colour, brim="k"):
    canvas.ellipse(24, 12, 12, 6.5, colour)
    canvas.rect(12, 13, 36, 14, colour)
    canvas.rect(22, 14, 40, 15, brim)


def beard(canvas, colour):
    canvas.ellipse(24, 30, 8, 4.5, colour)
    canvas.rect(21, 29, 26, 29, "R")


def moustache(canvas, colour):
    canvas.rect(20, 27, 27, 27, colour)
    canvas.pixels([(19, 28), (28, 28)], colour)


def bow_tie(canvas, colour):
    canvas.pixels([(21, 37), (21, 38), (21, 39), (22, 38), (26, 37), (26, 38), (26, 39), (25, 38)], colour)
    canvas.rect(23, 38, 24, 38, colour)
    canvas.rect(22, 37, 22, 39, colour)
    canvas.rect(25, 37, 25, 39, colour)


def arm_up(canvas, side, sleeve, hand="w", height=26):
    # A raised arm from the shoulder, the open hand at `height`.
    x = 5 if side < 0 else 42
    canvas.rect(x - 1, height + 6, x + 2, 47, sleeve)
    canvas.ellipse(x + 0.5, height + 2, 3, 4, hand, outline="s")
    canvas.pixels([(x - 2, height - 2), (x, height - 3), (x + 2, height - 3), (x + 3, height - 2)], hand)


def portrait(background, build):
    canvas = Canvas(background)
    build(canvas)
    return canvas.text()


def host(canvas):
    shoulders(canvas, "k", neck="s")
    canvas.rect(21, 37, 26, 47, "w")
    bow_tie(canvas, "r")
    head(canvas)
    hair(canvas, "parted", "Y", light="y")
    eyes(canvas, "dot")
    brows(canvas, "Y")
    nose(canvas)
    mouth(canvas, "grin")


def master(speaking):
    def build(canvas):
        shoulders(canvas, "B", trim="w")
        head(canvas)
        hair(canvas, "bald", "s")
        eyes(canvas, "glasses")
        brows(canvas, "s", lift=1)
        moustache(canvas, "s")
        nose(canvas)
        mouth(canvas, "open" if speaking else "flat")
    return build


def assistant(pose):
    def build(canvas):
        shoulders(canvas, "m", trim="w")
        if pose == "answering":
            arm_up(canvas, 1, "m", height=30)
        elif pose == "wave-left":
            arm_up(canvas, 1, "m", height=22)
        elif pose == "wave-right":
            arm_up(canvas, 1, "m", height=18)
            canvas.pixels([(46, 16), (47, 15), (46, 20), (47, 21)], "y")
        head(canvas)
        hair(canvas, "pigtails", "r")
        canvas.pixels([(11, 15), (12, 15), (36, 15), (37, 15)], "y")  # ribbons
        eyes(canvas, "closed" if pose == "wave-right" else "dot")
        cheeks(canvas)
        mouth(canvas, "open" if pose in ("answering", "wave-right") else "smile")
    return build


def audience_member(hair_style, hair_colour, shirt, eye_style="dot", mouth_style="smile",
                    extra=None, light=None):
    def build(canvas):
        shoulders(canvas, shirt)
        head(canvas)
        hair(canvas, hair_style, hair_colour, light=light)
        eyes(canvas, eye_style)
        if mouth_style:
            mouth(canvas, mouth_style)
        nose(canvas)
        if extra:
            extra(canvas)
    return build


PORTRAITS = [
    ("host", "B", host),
    ("master", ".", master(False)),
    ("master-speaking", ".", master(True)),
    ("student-cap", ".", audience_member("short", ".", "g", extra=lambda c: cap(c, "r"))),
    ("girl-bob", ".", audience_member("bob", "Y", "c", light="y")),
    ("boy-spiky", ".", audience_member("spiky", "k", "y", mouth_style="grin")),
    ("grandpa", ".", audience_member("bald", "s", "Y", eye_style="sleepy", mouth_style=None,
                                     extra=lambda c: beard(c, "s"))),
    ("girl-bun", ".", audience_member("bun", "R", "C", eye_style="closed", extra=cheeks)),
    ("man-glasses", ".", audience_member("parted", "C", "k", eye_style="glasses", mouth_style="flat")),
    ("girl-long", ".", audience_member("long", "M", "w", extra=cheeks, light="m")),
    ("boy-curly", ".", audience_member("curly", "Y", "b", eye_style="wide", mouth_style="o")),
    ("woman-red", ".", audience_member("long", "R", "G", eye_style="closed")),
    ("man-moustache", ".", audience_member("short", "k", "R", mouth_style=None,
                                           extra=lambda c: (moustache(c, "k"), mouth(c, "flat")))),
    ("girl-pigtails", ".", audience_member("pigtails", "y", "r", eye_style="wide", extra=cheeks)),
    ("boy-sleepy", ".", audience_member("short", "B", "s", eye_style="sleepy", mouth_style="o")),
    ("lady-glasses", ".", audience_member("bun", "s", "M", eye_style="glasses")),
    ("runner-cap", ".", audience_member("short", "Y", "w", mouth_style="grin",
                                        extra=lambda c: cap(c, "b", brim="B"))),
    ("punk-green", ".", audience_member("spiky", "g", "k", eye_style="wide", mouth_style="flat")),
    ("girl-teal", ".", audience_member("bob", "C", "y", eye_style="closed", mouth_style="grin",
                                       light="c")),
    ("assistant-waiting", ".", assistant("waiting")),
    ("assistant-answering", ".", assistant("answering")),
    ("assistant-wave-1", ".", assistant("wave-left")),
    ("assistant-wave-2", ".", assistant("wave-right")),
]


def main():
    for old in HERE.glob("[0-9][0-9]-*.txt"):
        old.unlink()
    for number, (name, background, build) in enumerate(PORTRAITS):
        path = HERE / f"{number:02d}-{name}.txt"
        path.write_text(portrait(background, build))


if __name__ == "__main__":
    main()
