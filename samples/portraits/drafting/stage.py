"""From figures to patterns. Each figure is drawn whole at its slot; the figures are laid on
the stage by depth (nearer over farther), which is not the order in which qa98 draws the
slots. Every pattern then takes, where its slot is the last drawn, what the stage shows
there, parts of a neighbour included; where a later slot covers it, the pattern keeps its own
figure, so that it still looks whole on its own."""

from stage_layout import PLACES, SIDE

# Nearer is higher; slots not named stand at depth 1 and overlap no one.
DEPTH = {2: 0, 3: 0, 11: 1, 12: 1, 4: 2, 5: 2, 6: 2}


def cut(layers):
    """layers: slot -> figure layer. Returns slot -> 48 rows of grid characters."""
    origin = {slot: (left, top) for slot, _, left, top in PLACES}
    scene = {}
    for slot in sorted(layers, key=lambda s: DEPTH.get(s, 1)):
        left, top = origin[slot]
        for y in range(SIDE):
            for x in range(SIDE):
                if layers[slot].px[y][x] is not None:
                    scene[(left + x, top + y)] = layers[slot].px[y][x]
    last_drawn = {}
    for slot, _, left, top in PLACES:
        for y in range(SIDE):
            for x in range(SIDE):
                last_drawn[(left + x, top + y)] = slot
    grids = {}
    for slot, layer in layers.items():
        left, top = origin[slot]
        grids[slot] = ["".join(
            scene.get((left + x, top + y), ".") if last_drawn[(left + x, top + y)] == slot
            else layer.px[y][x] or "." for x in range(SIDE)) for y in range(SIDE)]
    return grids
