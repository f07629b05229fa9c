"""Where qa98 puts the portraits on the stage, and in which order it draws them: what the
preview and the draft drawings agree on. A later place covers an earlier one whole (its black
background too); the frame and the boxes are drawn after all places."""

SIDE = 48
WIDTH, HEIGHT = 640, 400

# (slot, pattern, left pixel, top pixel), in the order qa98 draws them. The stage is drawn
# with slot 0, then slots 2 to 18; slot 1 comes when a set starts, with its quiet pattern, and
# overlaps nothing. Slot 18 starts with its waiting pattern.
PLACES = [(0, 0, 288, 24)] + [
    (slot, pattern, column * 8, row * 8)
    for slot, pattern, column, row in (
        (2, 3, 30, 10), (3, 4, 42, 10), (4, 5, 36, 16), (5, 6, 30, 16), (6, 7, 42, 16),
        (7, 8, 3, 12), (8, 9, 9, 12), (9, 10, 15, 12), (10, 11, 21, 12), (11, 12, 27, 12),
        (12, 13, 44, 12), (13, 14, 50, 12), (14, 15, 56, 12), (15, 16, 62, 12),
        (16, 17, 68, 12), (17, 18, 74, 12), (18, 19, 1, 22), (1, 1, 36, 10))]

# The patterns that only the animations show, each at the slot of its still pattern.
ANIMATED = {2: 1, 20: 19, 21: 19, 22: 19}

# Drawn over the places: (name, colour, filled, x1, y1, x2, y2), corners inclusive.
FRAME = [("the frame", 6, False, 287, 23, 336, 72), ("the frame", 6, False, 286, 22, 337, 73),
         ("the frame", 6, False, 285, 21, 338, 74), ("the title bar", 7, True, 24, 0, 607, 15),
         ("the question box", 6, False, 71, 159, 599, 240),
         ("the answer box", 3, False, 71, 255, 599, 384)]


def frame_pixels():
    """(x, y, colour, name) of every pixel of the frame and the boxes, in drawing order."""
    for name, colour, filled, x1, y1, x2, y2 in FRAME:
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                if filled or x in (x1, x2) or y in (y1, y2):
                    yield x, y, colour, name
