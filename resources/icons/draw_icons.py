#!/usr/bin/env python3
"""Draws the program's icons as PNG files next to this script (standard library only).

Run it again after changing a shape: python3 resources/icons/draw_icons.py
Each pixel is sampled 4 x 4 times for smooth edges. Icons shown while the style is light are
dark, and the other way round, since GTK does not recolour plain PNG images.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SUB = 4


def png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(size, layers):
    """layers: list of (colour (r, g, b, a), inside(x, y) in 0..1 coordinates)."""
    pixels = [0] * (size * size * 4)
    for py in range(size):
        for px in range(size):
            r = g = b = a = 0.0
            for colour, inside in layers:
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        x = (px + (sx + 0.5) / SUB) / size
                        y = (py + (sy + 0.5) / SUB) / size
                        hits += inside(x, y)
                cover = hits / (SUB * SUB) * colour[3] / 255.0
                if cover == 0:
                    continue
                # "over" compositing in premultiplied form
                r = colour[0] * cover + r * (1 - cover)
                g = colour[1] * cover + g * (1 - cover)
                b = colour[2] * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            i = (py * size + px) * 4
            if a > 0:
                pixels[i:i + 4] = [round(r / a), round(g / a), round(b / a), round(a * 255)]
    return pixels


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def ring(cx, cy, outer, inner):
    return lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


DARK = (0x2E, 0x34, 0x36, 255)
LIGHT = (0xEE, 0xEE, 0xEC, 255)


def moon(colour):
    return [(colour, minus(circle(0.5, 0.5, 0.42), circle(0.72, 0.32, 0.34)))]


def sun(colour):
    rays = [segment(0.5 + 0.32 * math.cos(k * math.pi / 4), 0.5 + 0.32 * math.sin(k * math.pi / 4),
                    0.5 + 0.46 * math.cos(k * math.pi / 4), 0.5 + 0.46 * math.sin(k * math.pi / 4),
                    0.09) for k in range(8)]
    return [(colour, union(circle(0.5, 0.5, 0.22), *rays))]


def menu(colour):
    return [(colour, union(*[rounded_rect(0.17, y - 0.05, 0.83, y + 0.05, 0.05)
                             for y in (0.28, 0.5, 0.72)]))]


def calendar(colour, paper):
    body = rounded_rect(0.12, 0.18, 0.88, 0.88, 0.08)
    page = rounded_rect(0.19, 0.36, 0.81, 0.81, 0.03)
    cells = union(*[rounded_rect(0.24 + c * 0.15, 0.42 + r * 0.13, 0.34 + c * 0.15, 0.51 + r * 0.13, 0.015)
                    for r in range(3) for c in range(4)])
    hooks = union(rounded_rect(0.28, 0.10, 0.36, 0.28, 0.04), rounded_rect(0.64, 0.10, 0.72, 0.28, 0.04))
    return [(colour, body), (paper, page), (colour, cells), (colour, hooks)]


def search(colour):
    return [(colour, union(ring(0.42, 0.42, 0.28, 0.19), segment(0.62, 0.62, 0.86, 0.86, 0.12)))]


def program_icon():
    badge = rounded_rect(0.06, 0.06, 0.94, 0.94, 0.18)
    inner = rounded_rect(0.12, 0.12, 0.88, 0.88, 0.14)
    bolt = polygon([(0.56, 0.14), (0.26, 0.56), (0.47, 0.56), (0.40, 0.86), (0.74, 0.42),
                    (0.53, 0.42)])
    check = union(segment(0.62, 0.74, 0.70, 0.82, 0.05), segment(0.70, 0.82, 0.84, 0.64, 0.05))
    return [((0x1A, 0x5F, 0xB4, 255), badge), ((0x24, 0x3B, 0x63, 255), inner),
            ((0xF6, 0xD3, 0x2D, 255), bolt), ((0x57, 0xE3, 0x89, 255), check)]


ICONS = {
    "dark-mode-symbolic.png": (16, moon(DARK)),
    "light-mode-symbolic.png": (16, sun(LIGHT)),
    "dark-menu-symbolic.png": (48, menu(DARK)),
    "light-menu-symbolic.png": (48, menu(LIGHT)),
    "dark-calendar.png": (48, calendar(DARK, (0xFF, 0xFF, 0xFF, 255))),
    "light-calendar.png": (48, calendar(LIGHT, (0x30, 0x30, 0x30, 255))),
    "search.png": (48, search(DARK)),
    "program-icon.png": (256, program_icon()),
}

if __name__ == "__main__":
    for name, (size, layers) in ICONS.items():
        png(os.path.join(HERE, name), size, render(size, layers))
        print(name, size)
