#!/usr/bin/env python3
"""Renders the stage from the portrait grids (or PNGs) of this folder as qa98 draws it, at 2x
and 4x, so that whoever draws a portrait sees what of it will show.

The places overlap and a later place covers an earlier one whole, its black background too;
the frame and the boxes are drawn last. Where a place's own pixels are hidden under the
black of a later place, the preview shows them faintly, in a dotted half tone, so a face cut
at a seam stands out. Pixels under a coloured pixel of a later place or under a frame line
cannot show and are simply hidden. The text screen (the captions, the typed lines) is not
drawn: it does not reach the portraits.

It also prints which places lose pixels, and to which later place or line.

    python3 samples/portraits/preview_stage.py            # into build/stage-preview/
    python3 samples/portraits/preview_stage.py -o DIR --scale 3

It writes only stage-Nx.png files, each through a temporary file, and replaces only files it
wrote itself (it marks them); anything else of that name is left alone unless --force."""

import argparse
import pathlib
import re
import sys

import pngio
from atomic_file import write_atomically
from stage_layout import HEIGHT, PLACES, SIDE, WIDTH, frame_pixels

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_OUT = HERE.parent.parent / "build" / "stage-preview"
MARK = ("Software", "qa98 stage preview")

GRID_CHARACTERS = ".bgcrmywkBGCRMYs"
LEVELS = [(0, 0, 0), (0, 0, 15), (0, 15, 0), (0, 15, 15), (15, 0, 0), (15, 0, 15),
          (15, 15, 0), (15, 15, 15), (8, 8, 8), (0, 0, 8), (0, 8, 0), (0, 8, 8),
          (8, 0, 0), (8, 0, 8), (8, 8, 0), (12, 12, 12)]
PALETTE = [tuple(level * 17 for level in colour) for colour in LEVELS]


def read_grid(path):
    rows = [line.rstrip("\r") for line in path.read_text().split("\n")]
    rows = [row for row in rows if row and not row.startswith("#")]
    if len(rows) != SIDE or any(len(row) != SIDE for row in rows):
        raise ValueError(f"{path}: a grid has 48 rows of 48 characters")
    try:
        return [[GRID_CHARACTERS.index(c) for c in row] for row in rows]
    except ValueError:
        raise ValueError(f"{path}: only the characters \"{GRID_CHARACTERS}\" stand for colours")


def read_png(path):
    width, height, rows = pngio.read_rgba(path)
    if (width, height) != (SIDE, SIDE):
        raise ValueError(f"{path}: a portrait is 48 x 48 pixels")
    lookup = {colour + (255,): index for index, colour in enumerate(PALETTE)}
    try:
        return [[lookup[pixel] for pixel in row] for row in rows]
    except KeyError:
        raise ValueError(f"{path}: a colour that is not one of the 16 (qa98pack --nearest maps it)")


def read_portraits(folder):
    found = {}
    for path in sorted(folder.iterdir()):
        # Named as qa98pack image takes them: NN.txt, NN-name.txt, NN.png, NN-name.png.
        if re.fullmatch(r"\d\d([.-].*)?\.(txt|png)", path.name):
            found.setdefault(int(path.name[:2]), []).append(path)
    patterns = []
    for number in range(23):
        paths = found.get(number, [])
        if len(paths) != 1:
            raise ValueError(f"{folder}: portrait {number:02d} needs exactly one file, "
                             f"found {len(paths)}")
        path = paths[0]
        patterns.append(read_grid(path) if path.suffix == ".txt" else read_png(path))
    return patterns


def compose(patterns):
    """The stage as shown, for each pixel the hidden colour to show faintly (or None), and for
    each slot that loses pixels how many each later slot or line takes."""
    shown = [[0] * WIDTH for _ in range(HEIGHT)]
    owner = [[None] * WIDTH for _ in range(HEIGHT)]
    ghost = [[None] * WIDTH for _ in range(HEIGHT)]
    losses = {}
    for slot, pattern, left, top in PLACES:
        for dy in range(SIDE):
            for dx in range(SIDE):
                x, y = left + dx, top + dy
                below = owner[y][x]
                if below is not None:
                    taken = losses.setdefault(below, {})
                    taker = f"slot {slot} (portrait {pattern:02d})"
                    taken[taker] = taken.get(taker, 0) + 1
                    if shown[y][x]:
                        ghost[y][x] = shown[y][x]
                colour = patterns[pattern][dy][dx]
                shown[y][x], owner[y][x] = colour, slot
                if colour:
                    ghost[y][x] = None
    for x, y, colour, name in frame_pixels():
        if owner[y][x] is not None:
            taken = losses.setdefault(owner[y][x], {})
            taken[name] = taken.get(name, 0) + 1
            owner[y][x] = None
        shown[y][x], ghost[y][x] = colour, None
    return shown, ghost, losses


def report(losses):
    lines = []
    for slot, pattern, left, top in PLACES:
        if slot in losses:
            takers = ", ".join(f"{count} under {name}" for name, count in losses[slot].items())
            lines.append(f"slot {slot} (portrait {pattern:02d}, {left}..{left + SIDE - 1} x "
                         f"{top}..{top + SIDE - 1}) loses pixels: {takers}")
    return lines


def render(shown, ghost, scale):
    rows = []
    for y in range(HEIGHT):
        for sy in range(scale):
            row = bytearray()
            for x in range(WIDTH):
                hidden = ghost[y][x]
                for sx in range(scale):
                    if hidden is not None:
                        # A dotted half tone at 40 %: nothing on the real screen looks like it.
                        dotted = (x * scale + sx + y * scale + sy) % 2 == 0
                        row += bytes(c * 2 // 5 for c in PALETTE[hidden]) if dotted else b"\0\0\0"
                    else:
                        row += bytes(PALETTE[shown[y][x]])
            rows.append(bytes(row))
    return pngio.encode_rgb(WIDTH * scale, HEIGHT * scale, rows, dict([MARK]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-o", "--out", type=pathlib.Path, default=DEFAULT_OUT,
                        help=f"folder for the pictures (default {DEFAULT_OUT})")
    parser.add_argument("--portraits", type=pathlib.Path, default=HERE,
                        help="folder of the portraits NN-*.txt or NN-*.png (default: this one)")
    parser.add_argument("--scale", type=int, action="append", choices=range(1, 9),
                        help="1 to 8; may be given more than once (default 2 and 4)")
    parser.add_argument("--force", action="store_true",
                        help="replace stage-Nx.png files that this tool did not write")
    options = parser.parse_args()
    try:
        patterns = read_portraits(options.portraits)
    except (OSError, ValueError) as problem:
        sys.exit(str(problem))
    shown, ghost, losses = compose(patterns)
    for line in report(losses):
        print(line)
    options.out.mkdir(parents=True, exist_ok=True)
    for scale in options.scale or [2, 4]:
        path = options.out / f"stage-{scale}x.png"
        if path.exists() and not options.force and pngio.text_chunks(path).get(MARK[0]) != MARK[1]:
            sys.exit(f"{path}: not written by this tool; left alone (--force replaces it)")
        write_atomically(path, render(shown, ghost, scale))
        print(path)


if __name__ == "__main__":
    main()
