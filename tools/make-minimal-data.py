#!/usr/bin/env python3
"""Writes the binary files of the minimal game folder tests/data/minimal/:
the five start-up fonts (the built-in console font's glyph sheet and
description from resources/SystemFontData.cpp), a background and a picture
for its one screen, and a cursor animation sheet. The scripts, the resource
script and the string table there are written by hand.

Usage: tools/make-minimal-data.py   (from anywhere; Python 3 only)
"""
import os
import re
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "tests", "data", "minimal", "data")


def write(path, data):
    path = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def png(width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def system_font():
    source = open(os.path.join(ROOT, "resources", "SystemFontData.cpp")).read()
    image = source[source.index("kSystemFontImage[] = {"):source.index("};")]
    sheet = bytes(int(h, 16) for h in re.findall(r"0x([0-9a-f]{2})", image))
    text = source[source.index("kSystemFontDescription[] ="):]
    text = text[:text.index(";")]
    description = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', text)).replace("\\n", "\n")
    return sheet, description


def main():
    sheet, description = system_font()
    write("Font/system.png", sheet)
    body = description.replace("[HGEFONT]\n", "[HGEFONT]\nBitmap=system.png\n", 1)
    for name in ("main", "menu_font", "Rockwell", "inventory", "notebook"):
        write("Font/%s.fnt" % name, body.encode("ascii"))

    def background(x, y):
        # A dusk sky over a dark ground line.
        if y > 560:
            return (28, 34, 30, 255)
        t = y / 560.0
        return (int(30 + 90 * t), int(40 + 50 * t), int(90 + 40 * t), 255)

    write("texture/minimal/background.png", png(1024, 768, background))

    def moon(x, y):
        d = ((x - 64) ** 2 + (y - 64) ** 2) ** 0.5
        if d > 60:
            return (0, 0, 0, 0)
        shade = 255 - int(d)
        return (shade, shade, int(shade * 0.85), 255)

    write("texture/minimal/moon.png", png(128, 128, moon))

    def cursor(x, y):
        # Two frames of 32 x 32: an arrow-like wedge, white and pale gold.
        frame, fx = divmod(x, 32)
        if fx > y or fx + y > 40 or y >= 32:
            return (0, 0, 0, 0)
        edge = fx == 0 or fx == y or fx + y == 40
        if edge:
            return (0, 0, 0, 255)
        return (255, 255, 255, 255) if frame == 0 else (255, 230, 150, 255)

    write("texture/minimal/cursor.png", png(64, 32, cursor))


if __name__ == "__main__":
    main()
