#!/usr/bin/env python3
"""Writes the program's icon as a Windows .ico, drawn from the same shapes as
resources/icons/program-icon.png at each size (not scaled from the PNG).

    python3 resources/windows/program_ico.py OUT.ico

16 to 48 px are 32-bit bitmaps, which every Windows version reads; 256 px is a PNG, as Windows
keeps it since Vista (a 256 px bitmap would be 256 KB).
"""
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons"))
import draw_icons  # noqa: E402

SIZES = (16, 24, 32, 48, 256)


def bitmap(size, pixels):
    # BITMAPINFOHEADER with twice the height (colour rows, then the AND mask), rows bottom-up
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(size):
            r, g, b, a = pixels[(y * size + x) * 4:(y * size + x) * 4 + 4]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    stride = (size + 31) // 32 * 4
    mask = bytearray()
    for y in reversed(range(size)):
        bits = bytearray(stride)
        for x in range(size):
            if pixels[(y * size + x) * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + b"".join(rows) + bytes(mask)


def png_bytes(size, pixels):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "icon.png")
        draw_icons.png(path, size, pixels)
        with open(path, "rb") as f:
            return f.read()


def main(out):
    images = []
    for size in SIZES:
        pixels = draw_icons.render(size, draw_icons.program_icon())
        images.append((size, png_bytes(size, pixels) if size >= 256 else bitmap(size, pixels)))
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in images:
        side = size % 256  # 0 stands for 256
        data += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data += b"".join(image for _, image in images)
    with open(out + ".tmp", "wb") as f:
        f.write(data)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main(sys.argv[1])
