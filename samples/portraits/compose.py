#!/usr/bin/env python3
"""Draws drafts of the 23 sample portraits as text grids (one character per palette colour,
see qa98pack image --help) from the figures in drafting/cast.py, cut for the stage where the
places overlap (drafting/stage.py).

The grids in this folder are the sources the build packs, and they are finished by hand:
this script does not touch them unless told to. It writes into the folder it is given and
stops, writing nothing, if any portrait file is already there; --overwrite replaces files of
the same names, and it never removes one of another name. Each file is written through a
temporary file and renamed.

    python3 samples/portraits/compose.py /tmp/drafts
    python3 samples/portraits/preview_stage.py --portraits /tmp/drafts -o /tmp/drafts"""

import argparse
import pathlib
import re
import sys

from drafting.cast import animation_frames, slots
from drafting.stage import cut
from atomic_file import write_atomically
from stage_layout import PLACES


def drafts():
    """pattern -> (file name, grid text)."""
    figures = slots()
    grids = cut({slot: layer for slot, (_, layer) in figures.items()})
    named = {pattern: (figures[slot][0], grids[slot]) for slot, pattern, _, _ in PLACES}
    named.update({pattern: (name, layer.grid())
                  for pattern, (name, layer) in animation_frames().items()})
    return {pattern: (f"{pattern:02d}-{name}.txt", "\n".join(rows) + "\n")
            for pattern, (name, rows) in sorted(named.items())}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", type=pathlib.Path, help="where to write NN-name.txt")
    parser.add_argument("--overwrite", action="store_true",
                        help="replace the portrait files already in the folder")
    options = parser.parse_args()
    folder = options.folder
    folder.mkdir(parents=True, exist_ok=True)
    existing = {}
    for path in folder.iterdir():
        if re.fullmatch(r"\d\d([.-].*)?\.(txt|png)", path.name):
            existing.setdefault(int(path.name[:2]), []).append(path)
    planned = drafts()
    others = sorted(p.name for number, (name, _) in planned.items()
                    for p in existing.get(number, []) if p.name != name)
    if others:
        sys.exit(f"{folder}: {', '.join(others)} would stand beside the drafts of the same "
                 "number; nothing written (move them away first)")
    if existing and not options.overwrite:
        found = sorted(p.name for paths in existing.values() for p in paths)
        sys.exit(f"{folder}: holds portraits already ({', '.join(found)}); "
                 "nothing written (--overwrite replaces them)")
    for name, text in planned.values():
        write_atomically(folder / name, text.encode())
        print(folder / name)


if __name__ == "__main__":
    main()
