#!/usr/bin/env python3
# Draws the programs' icons into dist/icons: tarvik (a console: a dark screen with a green
# prompt) and morvane (a window holding two sub-windows), each as SVG and as PNG of
# 16, 32, 48, 64 and 128 pixels. The shapes are rectangles on a 16-unit grid, so the PNGs
# are drawn exactly at every size. Plain Python: the PNG is written with zlib.
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48, 64, 128)

# Each icon: rectangles (x, y, w, h in sixteenths of the side, RGBA), drawn in order.
ICONS = {
    "tarvik": [
        (0, 1, 16, 14, (60, 60, 60, 255)),
        (1, 2, 14, 12, (16, 16, 16, 255)),
        (3, 5, 2, 2, (60, 200, 60, 255)),   # ">" drawn as two steps
        (5, 7, 2, 2, (60, 200, 60, 255)),
        (3, 9, 2, 2, (60, 200, 60, 255)),
        (8, 10, 5, 2, (60, 200, 60, 255)),  # "_"
    ],
    "morvane": [
        (0, 1, 16, 14, (50, 80, 140, 255)),
        (1, 3, 14, 11, (230, 232, 236, 255)),
        (2, 4, 7, 6, (90, 120, 180, 255)),
        (3, 5, 5, 4, (255, 255, 255, 255)),
        (7, 8, 7, 5, (90, 120, 180, 255)),
        (8, 9, 5, 3, (255, 255, 255, 255)),
    ],
}


def png(size, rects):
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for x, y, w, h, colour in rects:
        for row in range(y * size // 16, (y + h) * size // 16):
            for col in range(x * size // 16, (x + w) * size // 16):
                pixels[row][col] = colour
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg(rects):
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 16 16">']
    for x, y, w, h, (r, g, b, a) in rects:
        lines.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#{r:02x}{g:02x}{b:02x}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "dist", "icons")
    os.makedirs(out, exist_ok=True)
    for name, rects in ICONS.items():
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(svg(rects))
        for size in SIZES:
            with open(os.path.join(out, f"{name}-{size}.png"), "wb") as f:
                f.write(png(size, rects))


if __name__ == "__main__":
    main()
