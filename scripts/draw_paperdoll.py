#!/usr/bin/env python3
"""Draws the two paper-doll bodies the gump page shows behind a gump
(src/ui/controls/images/male.png and female.png): a plain figure in skin
tone with an outline, on a transparent ground, 180 x 260 pixels."""
import os
import struct
import sys
import zlib

W, H = 180, 260
SKIN = (222, 184, 150)
OUTLINE = (120, 84, 60)
HAIR = (90, 60, 35)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def trapezoid(top, bottom, top_half, bottom_half, cx=W / 2):
    def inside(x, y):
        if y < top or y > bottom:
            return False
        t = (y - top) / max(1, bottom - top)
        half = top_half + (bottom_half - top_half) * t
        return abs(x - cx) <= half
    return inside


def limb(x0, y0, x1, y1, r):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= r * r
    return inside


def body(female):
    cx = W / 2
    shoulders = 34 if not female else 28
    waist = 24 if not female else 19
    hips = 27 if not female else 31
    parts = [
        ellipse(cx, 30, 15, 19),                      # head
        trapezoid(44, 56, 6, 8),                      # neck
        trapezoid(54, 118, shoulders, waist),         # chest to waist
        trapezoid(118, 146, waist, hips),             # hips
        limb(cx - 15, 140, cx - 17, 250, 10),         # legs
        limb(cx + 15, 140, cx + 17, 250, 10),
        limb(cx - shoulders + 4, 62, cx - shoulders - 12, 150, 7),  # arms
        limb(cx + shoulders - 4, 62, cx + shoulders + 12, 150, 7),
    ]
    hair = [ellipse(cx, 22, 16, 13)]
    if female:
        hair.append(trapezoid(20, 70, 16, 19))
    return parts, hair


def render(female):
    parts, hair = body(female)
    inside = [[any(p(x + 0.5, y + 0.5) for p in parts) for x in range(W)] for y in range(H)]
    hairy = [[any(p(x + 0.5, y + 0.5) for p in hair) for x in range(W)] for y in range(H)]
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            if hairy[y][x] and (y < 26 or not inside[y][x] or female and abs(x - W / 2) > 11 and y < 70):
                row.append(HAIR + (255,))
            elif inside[y][x]:
                edge = any(not (0 <= x + dx < W and 0 <= y + dy < H and inside[y + dy][x + dx])
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                row.append((OUTLINE if edge else SKIN) + (255,))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    raw = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src', 'ui', 'controls',
                                                             'images')
    os.makedirs(out, exist_ok=True)
    for name, female in (('male.png', False), ('female.png', True)):
        with open(os.path.join(out, name), 'wb') as f:
            f.write(png(render(female)))


if __name__ == '__main__':
    main()
