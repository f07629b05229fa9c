#!/usr/bin/env python3
"""Draws drafts of the 23 sample portraits as text grids (one character per palette colour,
see qa98pack image --help) from the figures in drafting/cast.py, cut for the stage where the
places overlap (drafting/stage.py).

The grids in this folder are the sources the build packs, and they are finished by hand:
this script does not touch them unless told to. It writes into the folder it is given and
stops, writing nothing, if any portrait file is already there; --overwrite replaces them
(and removes a portrait file whose name changed). Each file is written through a temporary
file and renamed.

    python3 samples/portraits/compose.py /tmp/drafts
    python3 samples/portraits/preview_stage.py --portraits /tmp/drafts -o /tmp/drafts"""

import argparse
import os
import pathlib
import re
import sys
import tempfile

from drafting.cast import animation_frames, slots
from drafting.stage import cut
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


def write_atomically(path, text):
    handle, temporary = tempfile.mkstemp(prefix=".tmp-", dir=path.parent)
    try:
        with os.fdopen(handle, "w") as out:
            out.write(text)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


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
        if re.fullmatch(r"\d\d[.-].*\.(txt|png)", path.name):
            existing.setdefault(int(path.name[:2]), []).append(path)
    planned = drafts()
    if any(number in existing for number in planned) and not options.overwrite:
        found = sorted(p.name for number in planned for p in existing.get(number, []))
        sys.exit(f"{folder}: holds portraits already ({', '.join(found)}); "
                 "nothing written (--overwrite replaces them)")
    for number, (name, text) in planned.items():
        for old in existing.get(number, []):
            if old.name != name:
                old.unlink()
                print(f"removed {old}")
        write_atomically(folder / name, text)
        print(folder / name)


if __name__ == "__main__":
    main()
