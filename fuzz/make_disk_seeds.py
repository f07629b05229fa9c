#!/usr/bin/env python3
"""Writes the seed corpora of the disk and archive fuzzers (corpus/{d88,fdi,hdi,nhd,fat,
archive}_fuzz/): small FAT12 volumes of 16 sectors, with a file in the root and one in a
folder, in each container, within the fuzzers' 40,000-byte inputs. Run again only to change
them; the LZH seeds are copies of tests/data/lzh's fixtures, the ZIP seed is made by zip."""

import os
import shutil
import struct
import subprocess
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
CORPUS = HERE / "corpus"


def fat_volume(sector_bytes, with_bpb=True):
    """16 KiB: boot sector, two FATs, the root folder, then clusters of 1 KiB."""
    per_kib = 1024 // sector_bytes
    total = 16 * per_kib
    volume = bytearray(16 * 1024)
    if with_bpb:
        volume[0:3] = b"\xeb\x3c\x90"
        volume[3:11] = b"QA98SEED"
        struct.pack_into("<HBHBHHBHHHI", volume, 11, sector_bytes, per_kib, per_kib, 2, 64,
                         total, 0xFE, per_kib, 8, 2, 0)
    fat = bytearray(1024)
    fat[0:3] = b"\xfe\xff\xff"

    def set_fat(cluster, value):
        at = cluster + cluster // 2
        pair = fat[at] | fat[at + 1] << 8
        pair = (pair & 0x000F) | (value << 4) if cluster & 1 else (pair & 0xF000) | value
        fat[at:at + 2] = struct.pack("<H", pair)

    # Root folder at KiB 3 and 4; clusters from KiB 5 on (cluster 2).
    def entry(name, attributes, cluster, size):
        return struct.pack("<11sB10sHHHI", name, attributes, b"", 0x6000, 0x5A8D, cluster, size)

    text = b"\x82\x60\x82\x61\r\nQ1\r\n\r\n\r\n\r\n/\r\nA1\r\n"
    volume[3 * 1024:3 * 1024 + 64] = entry(b"QATXT   1  ", 0x20, 2, len(text)) + \
        entry(b"QA         ", 0x10, 3, 0)
    set_fat(2, 0xFFF)
    set_fat(3, 0xFFF)
    volume[5 * 1024:5 * 1024 + len(text)] = text
    volume[6 * 1024:6 * 1024 + 32] = entry(b"QATXT   2  ", 0x20, 4, 1500)
    set_fat(4, 5)
    set_fat(5, 0xFFF)
    volume[7 * 1024:7 * 1024 + 1500] = bytes(range(256)) * 5 + bytes(220)
    volume[1024:2048] = fat
    volume[2048:3072] = fat
    return bytes(volume)


def d88(volume, sector_bytes=1024):
    sectors = len(volume) // sector_bytes
    tracks = sectors // 8
    image = bytearray(0x2B0)
    image[0:4] = b"SEED"
    image[0x1B] = 0x20
    offset = 0x2B0
    for track in range(tracks):
        struct.pack_into("<I", image, 0x20 + 4 * track, offset)
        for record in reversed(range(8)):  # any order
            data = volume[(track * 8 + record) * sector_bytes:][:sector_bytes]
            size_code = {128: 0, 256: 1, 512: 2, 1024: 3}[sector_bytes]
            image += struct.pack("<BBBBHBBB5sH", track // 2, track % 2, record + 1, size_code, 8,
                                 0, 0, 0, b"", sector_bytes) + data
            offset += 16 + sector_bytes
    struct.pack_into("<I", image, 0x1C, len(image))
    return bytes(image)


def fdi(volume):
    header = bytearray(4096)
    struct.pack_into("<IIIIIIII", header, 0, 0, 0x90, 4096, len(volume), 1024, 8, 2,
                     len(volume) // (1024 * 16))
    return bytes(header) + volume


def hard_disk(volume):
    """512-byte sectors, 2 heads, 8 sectors a track: cylinder 0 holds the table."""
    cylinder = 512 * 2 * 8
    disk = bytearray(cylinder)
    used = -(-len(volume) // cylinder)
    struct.pack_into("<BBHBBHBBHBBH16s", disk, 512, 0xA0, 0xA1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                     used, b"MS-DOS 6.20")
    return bytes(disk) + volume + bytes(used * cylinder - len(volume)), 1 + used


def hdi(volume):
    disk, cylinders = hard_disk(volume)
    header = bytearray(4096)
    struct.pack_into("<IIIIIIII", header, 0, 0, 0, 4096, len(disk), 512, 8, 2, cylinders)
    return bytes(header) + disk


def nhd(volume):
    disk, cylinders = hard_disk(volume)
    header = bytearray(512)
    header[0:15] = b"T98HDDIMAGE.R0\0"
    struct.pack_into("<IIHHH", header, 0x110, 512, cylinders, 2, 8, 512)
    return bytes(header) + disk


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    volume = fat_volume(1024)
    write("fat_fuzz", "bpb-1024", volume)
    write("fat_fuzz", "bpb-512", fat_volume(512))
    write("fat_fuzz", "bpb-256", fat_volume(256))
    write("fat_fuzz", "media-byte-only", fat_volume(1024, with_bpb=False))
    write("d88_fuzz", "one-disk", d88(volume))
    write("d88_fuzz", "two-disks", d88(volume) + d88(fat_volume(1024)))
    write("d88_fuzz", "sectors-of-256", d88(fat_volume(256), 256))
    write("fdi_fuzz", "2hd", fdi(volume))
    write("hdi_fuzz", "one-partition", hdi(fat_volume(512)))
    write("nhd_fuzz", "one-partition", nhd(fat_volume(512)))
    lzh = HERE.parent / "tests" / "data" / "lzh"
    for name in ("set-lh5.lzh", "set-lh6.lzh", "set-lh7.lzh"):
        write("archive_fuzz", name, (lzh / name).read_bytes())
    with tempfile.TemporaryDirectory() as work:
        Path(work, "QA").mkdir()
        shutil.copy(lzh / "qatxt.1", Path(work, "QA", "qatxt.1"))
        subprocess.run(["zip", "-q", "-r", "-X", "set.zip", "QA"], cwd=work, check=True)
        write("archive_fuzz", "set.zip", Path(work, "set.zip").read_bytes())


if __name__ == "__main__":
    os.umask(0o022)
    main()
