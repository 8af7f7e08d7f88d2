#!/usr/bin/env python3
"""Draws the flag pictures of the shipped language files (24 x 16 BMP, one
beside each .lng in data/Languages). Plain Python: no image library needed."""
import pathlib
import struct

W, H = 24, 16
BLUE, WHITE, RED = (0x01, 0x21, 0x69), (0xFF, 0xFF, 0xFF), (0xC8, 0x10, 0x2E)


def union_jack(x, y):
    # Distance from the two diagonals, in the flag's proportions.
    u, v = x / (W - 1), y / (H - 1)
    d1, d2 = abs(u - v), abs(u - (1 - v))
    if abs(x - (W - 1) / 2) <= 1 or abs(y - (H - 1) / 2) <= 1:
        return RED
    if abs(x - (W - 1) / 2) <= 3 or abs(y - (H - 1) / 2) <= 3:
        return WHITE
    if min(d1, d2) <= 0.045:
        return RED
    if min(d1, d2) <= 0.11:
        return WHITE
    return BLUE


def german(x, y):
    return [(0, 0, 0), (0xDD, 0x00, 0x00), (0xFF, 0xCE, 0x00)][y * 3 // H]


def french(x, y):
    return [(0x00, 0x23, 0x95), WHITE, (0xED, 0x29, 0x39)][x * 3 // W]


def write_bmp(path, pixel):
    row_size = (W * 3 + 3) // 4 * 4
    rows = b""
    for y in range(H - 1, -1, -1):  # bottom-up
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(W)))
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    path.write_bytes(header + info + rows)


folder = pathlib.Path(__file__).resolve().parent.parent / "data" / "Languages"
for name, pixel in (("English", union_jack), ("Deutsch", german), ("Francais", french)):
    write_bmp(folder / f"{name}.bmp", pixel)
