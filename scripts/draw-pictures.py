#!/usr/bin/env python3
"""Draws the program's own pictures (splash, logo, icons, keypads) as PNG files.

The pictures are simple shapes computed pixel by pixel, so that they need no
drawing program; the PNG files are kept in the repository and this script
remakes them after a change.
"""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(p + (q - p) * t)) for p, q in zip(a, b))


DEEP = (0, 64, 128)
SEA = (40, 140, 200)
SAND = (230, 205, 150)
CORAL = (240, 110, 90)
WHITE = (255, 255, 255)


def sea_scene(x, y, width, height):
    """Water darkening with depth, a wave line, sand and a coral fan."""
    wave = height * 0.18 + math.sin(x / width * 6 * math.pi) * height * 0.03
    if y < wave:
        return mix((170, 215, 245), SEA, y / max(wave, 1)) + (255,)
    floor = height * 0.82 + math.sin(x / width * 3 * math.pi) * height * 0.03
    if y > floor:
        return SAND + (255,)
    colour = mix(SEA, DEEP, (y - wave) / (floor - wave))
    # A coral fan: branches radiating from a foot on the sand.
    fx, fy = width * 0.78, floor
    dx, dy = x - fx, fy - y
    radius = math.hypot(dx, dy)
    if dy > 0 and radius < height * 0.45:
        angle = math.atan2(dy, dx)
        if abs(math.sin(angle * 9)) < 0.18 + 0.1 * (1 - radius / (height * 0.45)):
            colour = CORAL
    # Bubbles.
    for bx, by, br in ((0.2, 0.5, 0.04), (0.25, 0.38, 0.025), (0.22, 0.3, 0.018)):
        if abs(math.hypot(x - bx * width, y - by * height) - br * height) < 1.2:
            colour = WHITE
    return colour + (255,)


def fish(x, y, size, colour):
    """A fish facing right inside a square of size."""
    cx, cy = size * 0.45, size * 0.5
    body = ((x - cx) / (size * 0.32)) ** 2 + ((y - cy) / (size * 0.2)) ** 2 <= 1
    tail = x < size * 0.18 and abs(y - cy) < (size * 0.18 - x) * 1.1 and x > size * 0.02
    eye = math.hypot(x - size * 0.62, y - size * 0.44) < size * 0.05
    if eye:
        return (0, 0, 0, 255)
    if body or tail:
        return colour + (255,)
    return (0, 0, 0, 0)


def icon(kind):
    size = 32

    def pixel(x, y):
        inside = 3 <= x < 29 and 3 <= y < 29
        if kind == "open":  # a folder
            if 5 <= x < 27 and 10 <= y < 26 or 5 <= x < 14 and 7 <= y < 10:
                return (235, 190, 70, 255)
        elif kind == "save":  # a disk
            if inside and 5 <= x < 27 and 5 <= y < 27:
                if 9 <= x < 23 and 5 <= y < 13:
                    return (230, 230, 230, 255)
                return (50, 90, 170, 255)
        elif kind == "connect":  # two joined plugs
            if 4 <= x < 28 and 14 <= y < 18 or 10 <= x < 22 and 9 <= y < 23:
                return (40, 160, 60, 255)
        elif kind == "disconnect":  # two parted plugs
            if (4 <= x < 12 or 20 <= x < 28) and 14 <= y < 18 or \
                    (8 <= x < 13 or 19 <= x < 24) and 9 <= y < 23:
                return (200, 50, 40, 255)
        elif kind == "view":  # a grid of states
            if 4 <= x < 28 and 4 <= y < 28 and (x - 4) % 8 < 6 and (y - 4) % 8 < 6:
                return (40, 140, 200, 255) if (x // 8 + y // 8) % 2 else (40, 160, 60, 255)
        elif kind == "graph":  # a curve over axes
            if x == 4 and 4 <= y < 28 or y == 27 and 4 <= x < 28:
                return (60, 60, 60, 255)
            if 5 <= x < 28 and abs(y - (16 - 8 * math.sin((x - 5) / 23 * 2 * math.pi))) < 1.3:
                return (200, 50, 40, 255)
        elif kind == "exit":  # a door and an arrow
            if 6 <= x < 18 and 4 <= y < 28 and not (8 <= x < 16 and 6 <= y < 28):
                return (120, 80, 40, 255)
            if 14 <= x < 28 and 15 <= y < 17 or 23 <= x < 28 and abs(y - 16) < (28 - x) - 0:
                return (200, 50, 40, 255)
        elif kind == "app":
            return fish(x, y, size, (240, 150, 40)) if fish(x, y, size, (0, 0, 0))[3] else \
                mix(SEA, DEEP, y / size) + (255,)
        return (0, 0, 0, 0)

    return pixel


def logo(x, y):
    """A wave band with three fish, 157 x 32."""
    for offset, colour in ((8, (240, 150, 40)), (58, (240, 110, 90)), (108, (250, 210, 60))):
        if offset <= x < offset + 32:
            f = fish(x - offset, y, 32, colour)
            if f[3]:
                return f
    if abs(y - (26 + 3 * math.sin(x / 157 * 4 * math.pi))) < 2:
        return SEA + (255,)
    return (0, 0, 0, 0)


# The status-bar icons (16 x 16) and the state images of the live grids
# (32 x 32) are kept as strips, one picture per index; the indexes the program
# does not use stay transparent. Each picture is a shape in a colour, with the
# bits of its index as dots along the bottom edge, so that no two are alike.
# 0 to 4 are also the output grid's: manual on, manual off, summer time,
# blackout programme, held off by a blackout.
SMALL_ICONS = {0: ("drop", (40, 120, 220)), 1: ("square", (150, 150, 150)),
               2: ("circle", (250, 190, 30)), 3: ("bolt", (90, 90, 90)),
               4: ("bolt", (200, 40, 200)), 5: ("arrow_down", (40, 110, 200)),
               6: ("arrow_up", (200, 70, 40)), 9: ("circle", (230, 120, 30)),
               10: ("triangle", (230, 60, 40)), 11: ("triangle", (240, 200, 40)),
               12: ("clock", (200, 40, 40)), 13: ("clock", (40, 140, 60)),
               14: ("lock", (120, 120, 120)), 15: ("square", (120, 60, 180)),
               16: ("bolt", (230, 60, 40)), 17: ("diamond", (40, 160, 160)),
               22: ("envelope", (200, 170, 60)), 24: ("bar", (90, 90, 90)),
               25: ("cross", (200, 40, 120)), 27: ("circle", (60, 60, 200))}
STATE_SHAPES = ("circle", "square", "triangle", "diamond", "bolt", "clock", "drop", "bar",
                "cross", "envelope", "lock")
STATE_COLOURS = ((40, 160, 60), (230, 120, 30), (200, 40, 40), (40, 120, 220), (240, 200, 40),
                 (120, 60, 180), (40, 160, 160), (90, 90, 90))


def shape(kind, x, y, size):
    """Whether (x, y) lies on a shape filling a square of size."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    if kind == "circle":
        return math.hypot(u - 0.5, v - 0.45) < 0.36
    if kind == "square":
        return 0.15 < u < 0.85 and 0.1 < v < 0.8
    if kind == "triangle":
        return 0.1 < v < 0.8 and abs(u - 0.5) < (v - 0.1) * 0.55
    if kind == "diamond":
        return abs(u - 0.5) + abs(v - 0.45) < 0.38
    if kind == "bolt":
        return (0.1 < v < 0.45 and 0.4 < u + v * 0.3 < 0.62) or \
            (0.4 < v < 0.82 and 0.28 < u + (v - 0.4) * 0.3 < 0.5)
    if kind == "clock":
        r = math.hypot(u - 0.5, v - 0.45)
        hand = (abs(u - 0.5) < 0.05 and 0.2 < v < 0.47) or (abs(v - 0.45) < 0.05 and 0.45 < u < 0.7)
        return 0.28 < r < 0.38 or hand
    if kind == "drop":
        return math.hypot(u - 0.5, v - 0.55) < 0.26 or (0.1 < v < 0.55 and abs(u - 0.5) < (v - 0.1) * 0.6)
    if kind == "bar":
        return 0.1 < v < 0.8 and any(abs(u - c) < 0.08 for c in (0.25, 0.5, 0.75)) and \
            v > 0.8 - (0.2 + 0.25 * round((u - 0.05) * 4))
    if kind == "cross":
        return 0.1 < u < 0.9 and 0.05 < v < 0.85 and (abs(u - v - 0.05) < 0.12 or abs(u + v - 0.95) < 0.12)
    if kind == "envelope":
        inside = 0.1 < u < 0.9 and 0.2 < v < 0.75
        return inside and (u < 0.17 or u > 0.83 or v < 0.27 or v > 0.68 or abs(v - 0.2 - abs(u - 0.5) * -0.9 - 0.45) < 0.06)
    if kind in ("arrow_up", "arrow_down"):
        # An arrow: a shaft and a head, pointing up (above a reference) or
        # down (below it).
        w = v if kind == "arrow_up" else 0.9 - v
        head = 0.05 < w < 0.45 and abs(u - 0.5) < (w - 0.05) * 0.9
        shaft = 0.4 <= w < 0.85 and abs(u - 0.5) < 0.1
        return head or shaft
    if kind == "lock":
        body = 0.2 < u < 0.8 and 0.4 < v < 0.82
        shackle = 0.15 < v < 0.45 and 0.15 < math.hypot(u - 0.5, v - 0.4) < 0.25
        return body or shackle
    return False


def indexed_picture(index, kind, colour, size):
    """A shape with the bits of index as dots along the bottom edge."""
    def pixel(x, y):
        dot = size // 8
        if y >= size - dot - 1:
            bit = x // (dot + 1)
            if x % (dot + 1) < dot and y < size - 1 and bit < 8 and (index >> bit) & 1:
                return (0, 0, 0, 255)
            return (0, 0, 0, 0)
        return colour + (255,) if shape(kind, x, y, size) else (0, 0, 0, 0)

    return pixel


def strip(pictures, count, size):
    """count pictures of size side by side; missing indexes transparent."""
    def pixel(x, y):
        index = x // size
        return pictures[index](x % size, y) if index in pictures else (0, 0, 0, 0)

    return pixel


def state_pictures(folder):
    small = {i: indexed_picture(i, kind, colour, 16) for i, (kind, colour) in SMALL_ICONS.items()}
    png(os.path.join(folder, "image-list-small.png"), 28 * 16, 16, strip(small, 28, 16))
    big = {}
    for i in range(31, 61):
        n = i - 31
        big[i] = indexed_picture(i, STATE_SHAPES[n % len(STATE_SHAPES)],
                                 STATE_COLOURS[n % len(STATE_COLOURS)], 32)
    png(os.path.join(folder, "image-list-big.png"), 61 * 32, 32, strip(big, 61, 32))


def keypad(layout):
    """The controller's front panel: a display above four keys whose dots
    count the digit each key types (0 to 3). The older panel has the keys in
    a row, the newer one in a diamond."""
    width, height = 160, 96
    panel, rim, screen, key, dot = (60, 64, 72), (30, 32, 36), (120, 200, 150), (225, 225, 230), (20, 20, 20)
    if layout == "row":
        keys = [(28 + i * 35, 70) for i in range(4)]
    else:
        keys = [(80, 50), (106, 68), (80, 86), (54, 68)]
    radius = 11 if layout == "row" else 8

    def pixel(x, y):
        if x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
            return rim + (255,)
        if 20 <= x < 140 and 8 <= y < 36:
            return screen + (255,)
        for digit, (cx, cy) in enumerate(keys):
            if math.hypot(x - cx, y - cy) < radius:
                for d in range(digit):
                    dx = cx + (d - (digit - 1) / 2) * 5
                    if math.hypot(x - dx, y - cy) < 1.8:
                        return dot + (255,)
                return key + (255,)
        return panel + (255,)

    return width, height, pixel


def keypad_pictures(folder):
    for name, layout in (("keypad-ktr010.png", "row"), ("keypad-ktr020.png", "diamond")):
        width, height, pixel = keypad(layout)
        png(os.path.join(folder, name), width, height, pixel)


def main(folder):
    png(os.path.join(folder, "splash.png"), 420, 260, lambda x, y: sea_scene(x, y, 420, 260))
    png(os.path.join(folder, "logo.png"), 157, 32, logo)
    for kind in ("app", "open", "save", "connect", "disconnect", "view", "graph", "exit"):
        png(os.path.join(folder, f"{kind}.png"), 32, 32, icon(kind))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "ui", "main", "pictures"))
    state_pictures(sys.argv[2] if len(sys.argv) > 2 else
                   os.path.join(here, "..", "ui", "widgets", "pictures"))
    keypad_pictures(sys.argv[3] if len(sys.argv) > 3 else
                    os.path.join(here, "..", "ui", "pages", "controllersettings", "pictures"))
