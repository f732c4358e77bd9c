#!/usr/bin/env python3
"""Draws the web app icons (web/page/icon-192.png, icon-512.png): a steel throwing
star before the moon on the night sky of the main menu. Deterministic: the same
bytes on every run. Run from the repository root: python3 tools/web/make_icons.py"""
import math
import os
import struct
import zlib

NIGHT = (40, 22, 64)
MOON = (246, 232, 196)
HALO = (120, 40, 70)
STEEL = (196, 202, 214)
EDGE = (60, 62, 74)


def inside_star(x, y, r):
    """A four-pointed star of radius r around the origin, rotated 45 degrees."""
    a = math.atan2(y, x) + math.pi / 4
    d = math.hypot(x, y)
    # Radius of the outline at this angle: points at r, waist at 0.32 r.
    k = abs(math.cos(2 * a))
    return d <= r * (0.32 + 0.68 * k ** 3)


def pixel(u, v):
    """Colour at (u, v) in [-1, 1]^2 (the maskable safe zone is the inner 80 %)."""
    d = math.hypot(u - 0.05, v + 0.05)
    c = NIGHT
    if d < 0.78:
        c = HALO
    if d < 0.66:
        c = MOON
    x, y = u, v
    if inside_star(x, y, 0.60):
        c = EDGE
    if inside_star(x, y, 0.54):
        c = STEEL
    if math.hypot(x, y) < 0.09:
        c = EDGE
    return c


def render(size, samples=3):
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            acc = [0, 0, 0]
            for sj in range(samples):
                for si in range(samples):
                    u = ((i + (si + 0.5) / samples) / size) * 2 - 1
                    v = ((j + (sj + 0.5) / samples) / size) * 2 - 1
                    for k, ch in enumerate(pixel(u, v)):
                        acc[k] += ch
            row += bytes(round(a / samples ** 2) for a in acc)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    out = os.path.join("web", "page")
    for size in (192, 512):
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(render(size))
