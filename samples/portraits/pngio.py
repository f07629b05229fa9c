"""Just enough PNG for the portrait tools, with the standard library alone: writing RGB
pictures (with a text chunk that says who wrote them) and reading 8-bit, non-interlaced
RGB, RGBA and indexed pictures, the kinds that drawing programs save."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_rgb(width, height, rgb_rows, text=None):
    """rgb_rows: one bytes object of 3 * width bytes per row, top to bottom."""
    raw = b"".join(b"\x00" + row for row in rgb_rows)
    chunks = [_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))]
    for key, value in (text or {}).items():
        chunks.append(_chunk(b"tEXt", key.encode("latin-1") + b"\x00" + value.encode("latin-1")))
    chunks.append(_chunk(b"IDAT", zlib.compress(raw, 9)))
    chunks.append(_chunk(b"IEND", b""))
    return SIGNATURE + b"".join(chunks)


def _chunks(data, path):
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def text_chunks(path):
    """The tEXt chunks of a PNG as a dict; {} for a file that is no PNG."""
    with open(path, "rb") as source:
        data = source.read()
    found = {}
    try:
        for kind, body in _chunks(data, path):
            if kind == b"tEXt" and b"\x00" in body:
                key, value = body.split(b"\x00", 1)
                found[key.decode("latin-1")] = value.decode("latin-1")
    except ValueError:
        return {}
    return found


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_rgba(path):
    """Returns (width, height, pixels), pixels a list of (r, g, b, a) rows top to bottom."""
    with open(path, "rb") as source:
        data = source.read()
    header, palette, alpha, compressed = None, [], b"", []
    for kind, body in _chunks(data, path):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            compressed.append(body)
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour_type, _, _, interlace = header
    channels = {2: 3, 3: 1, 6: 4}.get(colour_type)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: save it as a non-interlaced 8-bit RGB, RGBA or indexed PNG")
    raw = zlib.decompress(b"".join(compressed))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            predictor = (0, left, up, (left + up) // 2, _paeth(left, up, corner))[kind]
            line[x] = (line[x] + predictor) & 0xFF
        previous = line
        if colour_type == 3:
            rows.append([palette[i] + ((alpha[i] if i < len(alpha) else 255),) for i in line])
        elif colour_type == 2:
            rows.append([tuple(line[x:x + 3]) + (255,) for x in range(0, stride, 3)])
        else:
            rows.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
    return width, height, rows
