#!/usr/bin/env python3
# Draws lib/dbWidgets/icons/IMAGECOL.png, the reference browse grid's picture strip: 48 x 480,
# transparent, with a closed folder, an open folder and an element, 16 x 16 each, at
# (0, 464), (16, 464) and (32, 464). Plain Python: the PNG is written with zlib.
import struct
import sys
import zlib

WIDTH, HEIGHT, TOP = 48, 480, 464
OUTLINE = (120, 80, 0, 255)
FOLDER = (240, 200, 60, 255)
FOLDER_BACK = (200, 150, 30, 255)
PAGE = (255, 255, 255, 255)
PAGE_LINE = (60, 90, 160, 255)
EDGE = (70, 70, 70, 255)


def strip():
    pixels = [[(0, 0, 0, 0)] * WIDTH for _ in range(HEIGHT)]

    def box(x0, y0, x1, y1, colour):  # inclusive corners, relative to the strip's top
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                pixels[TOP + y][x] = colour

    def frame(x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            pixels[TOP + y0][x] = pixels[TOP + y1][x] = colour
        for y in range(y0, y1 + 1):
            pixels[TOP + y][x0] = pixels[TOP + y][x1] = colour

    # Closed folder: a tab and a body.
    box(1, 3, 6, 4, FOLDER)
    frame(1, 2, 6, 4, OUTLINE)
    box(1, 4, 14, 13, FOLDER)
    frame(1, 4, 14, 13, OUTLINE)
    # Open folder: the back with its tab, the front leaning forward.
    box(17, 3, 22, 4, FOLDER_BACK)
    frame(17, 2, 22, 4, OUTLINE)
    box(17, 4, 28, 13, FOLDER_BACK)
    frame(17, 4, 28, 13, OUTLINE)
    for row, y in enumerate(range(7, 14)):
        shift = (6 - row) // 2
        for x in range(18 + shift, 31 - shift // 2):
            pixels[TOP + y][x] = FOLDER
        pixels[TOP + y][17 + shift] = OUTLINE
        pixels[TOP + y][31 - shift // 2] = OUTLINE
    for x in range(20, 31):
        pixels[TOP + 7][x] = OUTLINE
    # Element: a page with lines of text.
    box(35, 1, 44, 14, PAGE)
    frame(35, 1, 44, 14, EDGE)
    for y in (4, 6, 8, 10, 12):
        for x in range(37, 43):
            pixels[TOP + y][x] = PAGE_LINE
    return pixels


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "lib/dbWidgets/icons/IMAGECOL.png"
    with open(target, "wb") as out:
        out.write(png(strip()))
