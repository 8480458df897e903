#!/usr/bin/env python3
"""Checks a bandhost screenshot: its size for the edge, and text pixels where the band sits.

usage: check_screenshot.py FILE.png bottom|top|left|right
"""
import struct
import sys
import zlib
from collections import Counter


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        crc = struct.unpack(">I", data[pos + 8 + size:pos + 12 + size])[0]
        if zlib.crc32(kind + body) != crc:
            raise SystemExit(f"{path}: bad CRC in {kind!r}")
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 2):
                raise SystemExit(f"{path}: expected 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    if len(raw) != stride * height:
        raise SystemExit(f"{path}: pixel data has the wrong size")
    rows = []
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            raise SystemExit(f"{path}: unexpected filter {row[0]}")
        rows.append([tuple(row[1 + 3 * x:4 + 3 * x]) for x in range(width)])
    return width, height, rows


def main():
    path, edge = sys.argv[1], sys.argv[2]
    width, height, rows = read_png(path)
    vertical = edge in ("left", "right")
    if vertical and (width != 120 or height < 200):
        raise SystemExit(f"{path}: {width}x{height} is not a vertical bar")
    if not vertical and (height != 40 or width < 200):
        raise SystemExit(f"{path}: {width}x{height} is not a horizontal bar")

    background = Counter(p for row in rows for p in row).most_common(1)[0][0]
    # The band sits at the far end: the right of a horizontal bar, the bottom of a vertical one.
    if vertical:
        area = [p for row in rows[height - 60:] for p in row]
    else:
        area = [p for row in rows for p in row[width - 160:]]
    text = sum(1 for p in area if sum(abs(a - b) for a, b in zip(p, background)) > 150)
    far = [p for row in rows for p in (row[:width // 2] if not vertical else row)]
    if vertical:
        far = [p for row in rows[:height // 2] for p in row]
    stray = sum(1 for p in far if p != background)
    print(f"{path}: {width}x{height}, background {background}, {text} text pixels, {stray} stray")
    if text < 40:
        raise SystemExit(f"{path}: no clock text where the band sits")
    if stray > len(far) // 100:
        raise SystemExit(f"{path}: the bar away from the band is not plain")


main()
