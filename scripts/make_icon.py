#!/usr/bin/env python3
"""Draws the program icon, resources/icon_1024.png: two cycles of a phase-distorted saw in the
accent lime over the faint cosine it is bent from, on a dark rounded tile. Standard library
only; the output is the same on every run.

    python3 scripts/make_icon.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUTPUT = os.path.join(ROOT, "resources", "icon_1024.png")

SIZE = 1024
GROUND = (11, 11, 10)        # bg.ground
SURFACE = (28, 33, 34)       # bg.surface2, the tile's rim
HAIR = (85, 98, 102)         # border.hair, the cosine behind the wave
LIME = (200, 245, 0)         # accent.primary

TILE_MARGIN = 48
TILE_RADIUS = 200
WAVE_LEFT, WAVE_RIGHT = 176, 848
WAVE_CENTRE, WAVE_AMPLITUDE = 512, 230
STROKE = 17.0                # half width of the lime stroke
GLOW = 44.0                  # reach of the glow beyond the stroke
GHOST = 4.0                  # half width of the cosine
DCW = 0.86


def pd_saw(phase, dcw):
    """The phase-distorted saw: a cosine read through a phase that races through its first half."""
    m = min(max(0.5 - 0.5 * dcw, 0.01), 0.5)
    warped = 0.5 * phase / m if phase <= m else 0.5 + 0.5 * (phase - m) / (1.0 - m)
    return math.cos(2.0 * math.pi * warped)


def polyline(function, spacing):
    """Points of the curve over two cycles, at least `spacing` pixels apart."""
    points = []
    steps = 20000
    for i in range(steps + 1):
        t = i / steps
        x = WAVE_LEFT + (WAVE_RIGHT - WAVE_LEFT) * t
        y = WAVE_CENTRE - WAVE_AMPLITUDE * function((2.0 * t) % 1.0 if t < 1.0 else 1.0)
        if not points or math.hypot(x - points[-1][0], y - points[-1][1]) >= spacing or i == steps:
            points.append((x, y))
    return points


def distance_field(points, reach):
    """Distance from each pixel near the polyline to it; pixels farther than `reach` stay infinite."""
    field = [math.inf] * (SIZE * SIZE)
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9
        x0, x1 = int(max(0, min(ax, bx) - reach)), int(min(SIZE - 1, max(ax, bx) + reach + 1))
        y0, y1 = int(max(0, min(ay, by) - reach)), int(min(SIZE - 1, max(ay, by) + reach + 1))
        for py in range(y0, y1 + 1):
            cy = py + 0.5
            row = py * SIZE
            for px in range(x0, x1 + 1):
                cx = px + 0.5
                t = ((cx - ax) * dx + (cy - ay) * dy) / length2
                t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
                ex, ey = ax + t * dx - cx, ay + t * dy - cy
                d = math.sqrt(ex * ex + ey * ey)
                if d < field[row + px]:
                    field[row + px] = d
    return field


def tile_coverage(px, py):
    """Anti-aliased coverage of the rounded tile at a pixel centre."""
    lo, hi = TILE_MARGIN + TILE_RADIUS, SIZE - TILE_MARGIN - TILE_RADIUS
    cx = min(max(px + 0.5, lo), hi)
    cy = min(max(py + 0.5, lo), hi)
    d = math.hypot(px + 0.5 - cx, py + 0.5 - cy)
    return min(max(TILE_RADIUS + 0.5 - d, 0.0), 1.0), TILE_RADIUS - d


def blend(base, colour, alpha):
    return tuple(b + (c - b) * alpha for b, c in zip(base, colour))


def render():
    wave = distance_field(polyline(lambda p: pd_saw(p, DCW), 5.0), STROKE + GLOW)
    ghost = distance_field(polyline(lambda p: math.cos(2.0 * math.pi * p), 5.0), GHOST + 2.0)
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            coverage, inside = tile_coverage(px, py)
            if coverage <= 0.0:
                row += b"\x00\x00\x00\x00"
                continue
            colour = blend(GROUND, SURFACE, min(max(1.0 - (inside + 10.0) / 6.0, 0.0), 1.0))
            g = ghost[py * SIZE + px]
            colour = blend(colour, HAIR, 0.55 * min(max(GHOST + 0.5 - g, 0.0), 1.0))
            d = wave[py * SIZE + px]
            if d < math.inf:
                if d > STROKE:
                    colour = blend(colour, LIME, 0.28 * math.exp(-(d - STROKE) / 12.0))
                colour = blend(colour, LIME, min(max(STROKE + 0.5 - d, 0.0), 1.0))
            row += bytes(int(round(c)) for c in colour) + bytes([int(round(255 * coverage))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(OUTPUT, "wb") as out:
        out.write(png(render()))
