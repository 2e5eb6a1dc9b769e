#!/usr/bin/env python3
"""Draws the plug-in's icon bundle: small PNG images made of simple shapes, written next to this script, and the
Qt resource file that lists them. Run it again after changing the drawing; the output is deterministic."""
import math
import os
import struct
import zlib

SIZE = 32
HERE = os.path.dirname(os.path.abspath(__file__))

NODE_ICONS = [
    "AdoptExternalGuides", "AnimationCache", "BakedGuides", "BakedHair", "BraidGuides", "ChangeWidth", "Clump",
    "Curl", "CurvesFromStrands", "Detail", "Dynamics", "EditGuides", "Frizz", "GenerateGuideData", "Gravity",
    "GroundStrands", "GuideCluster", "GuidesFromCurves", "GuidesFromGuideMesh", "GuidesFromHair",
    "GuidesFromMesh", "HairCluster", "HairFromGuides", "HairFromMeshStrips", "HairShells", "HairStack", "Length",
    "Logo", "Merge", "MeshFromStrands", "Multiplier", "NormalizeStrands", "Oscillator", "Propagation",
    "PushAwayFromSurface", "QuickHair", "RenderSettings", "ResolveCollisions", "Rotate", "Scatter", "SurfaceComb",
    "Symmetry", "TransferNormals", "WeavePattern", "Weaver", "ZuvoPhysics",
]


class Canvas:
    def __init__(self):
        self.pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def put(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def disc(self, cx, cy, radius, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def ring(self, cx, cy, radius, width, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if radius - width <= d <= radius:
                    self.put(x, y, colour)

    def rounded_box(self, x0, y0, x1, y1, corner, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                dx = max(x0 + corner - x - 0.5, 0, x + 0.5 - (x1 - corner))
                dy = max(y0 + corner - y - 0.5, 0, y + 0.5 - (y1 - corner))
                if dx * dx + dy * dy <= corner * corner:
                    self.put(x, y, colour)

    def line(self, points, width, colour):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            steps = int(max(abs(bx - ax), abs(by - ay)) * 3) + 1
            for i in range(steps + 1):
                t = i / steps
                self.disc(ax + (bx - ax) * t, ay + (by - ay) * t, width / 2, colour) if width > 1.5 else self.put(
                    int(ax + (bx - ax) * t), int(ay + (by - ay) * t), colour)

    def png(self):
        raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(
            b"IEND", b"")


def hue(name):
    """A colour of its own for every name, bright enough under white strands."""
    h = int(NODE_ICONS.index(name) * 137.508) % 360 if name in NODE_ICONS else zlib.crc32(name.encode()) % 360
    c, x = 0.55, 0.55 * (1 - abs((h / 60) % 2 - 1))
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][h // 60]
    return tuple(int((v + 0.25) * 255) for v in (r, g, b)) + (255,)


def strands(canvas, name, colour):
    """Three or four strands rising from a root line; how they bend depends on the name."""
    seed = zlib.crc32(name.encode())
    count = 3 + seed % 2
    wave = (seed >> 3) % 4
    for s in range(count):
        x0 = 8 + s * (16 / (count - 1))
        points = []
        for k in range(9):
            t = k / 8
            bend = [0, 3 * math.sin(t * math.pi * 2), 4 * t * t, -3 * t][wave]
            points.append((x0 + bend, 25 - t * 17))
        canvas.line(points, 2, colour)
    canvas.line([(5, 26), (27, 26)], 2, (40, 40, 40, 255))


def node_icon(name):
    canvas = Canvas()
    canvas.rounded_box(1, 1, 31, 31, 6, (30, 30, 30, 255))
    canvas.rounded_box(2, 2, 30, 30, 5, hue(name))
    strands(canvas, name, (250, 250, 250, 255))
    return canvas


def state_icon(on):
    canvas = Canvas()
    canvas.disc(16, 16, 11, (20, 20, 20, 255))
    canvas.disc(16, 16, 9.5, (60, 200, 80, 255) if on else (150, 150, 150, 255))
    if on:
        canvas.disc(12.5, 12.5, 3, (200, 255, 210, 255))
    else:
        canvas.line([(11, 11), (21, 21)], 2.5, (90, 90, 90, 255))
    return canvas


def end_result_icon(on):
    canvas = Canvas()
    white, dark = (245, 245, 245, 255), (25, 25, 25, 255)
    for x in range(3, 29):
        half = 8 * math.sqrt(max(0.0, 1 - ((x + 0.5 - 16) / 13) ** 2))
        for y in range(int(16 - half), int(16 + half) + 1):
            canvas.put(x, y, dark)
    for x in range(4, 28):
        half = 6.5 * math.sqrt(max(0.0, 1 - ((x + 0.5 - 16) / 12) ** 2))
        for y in range(int(16 - half) + 1, int(16 + half)):
            canvas.put(x, y, white)
    canvas.disc(16, 16, 5, (40, 110, 220, 255) if on else (130, 130, 130, 255))
    canvas.disc(16, 16, 2, dark)
    if not on:
        canvas.line([(5, 27), (27, 5)], 3, (200, 40, 40, 255))
    return canvas


def gear_icon():
    canvas = Canvas()
    for k in range(8):
        a = k * math.pi / 4
        canvas.disc(16 + 11 * math.cos(a), 16 + 11 * math.sin(a), 3.5, (20, 20, 20, 255))
    canvas.disc(16, 16, 11, (20, 20, 20, 255))
    for k in range(8):
        a = k * math.pi / 4
        canvas.disc(16 + 11 * math.cos(a), 16 + 11 * math.sin(a), 2.3, (150, 150, 150, 255))
    canvas.disc(16, 16, 9.8, (150, 150, 150, 255))
    canvas.disc(16, 16, 4, (20, 20, 20, 255))
    canvas.disc(16, 16, 2.8, (0, 0, 0, 0))
    return canvas


def groom_icon():
    canvas = Canvas()
    canvas.disc(16, 22, 9, (120, 85, 55, 255))
    for s in range(5):
        x0 = 9 + s * 3.5
        canvas.line([(x0, 18), (x0 - 2 + s, 10), (x0 + 1, 3)], 2, (90, 55, 30, 255))
    canvas.ring(16, 22, 9, 1.2, (40, 25, 15, 255))
    return canvas


def nucleus_icon():
    canvas = Canvas()
    canvas.disc(16, 16, 13, (20, 20, 20, 255))
    canvas.disc(16, 16, 11.5, (70, 160, 200, 255))
    for k in range(3):
        a = k * 2 * math.pi / 3
        canvas.disc(16 + 5 * math.cos(a), 16 + 5 * math.sin(a), 3.2, (240, 240, 240, 255))
    return canvas


def icons():
    drawn = {"GrayGearWithOutline.png": gear_icon(), "Groom.png": groom_icon(), "MayaNucleus.png": nucleus_icon(),
             "Operator_On.png": state_icon(True), "Operator_Off.png": state_icon(False),
             "ShowEndResultOn.png": end_result_icon(True), "ShowEndResultOff.png": end_result_icon(False)}
    for name in NODE_ICONS:
        drawn["Hirsuvel" + name + ".png"] = node_icon(name)
    return drawn


def main():
    drawn = icons()
    for name, canvas in drawn.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(canvas.png())
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/icons">']
    lines += ["    <file>%s</file>" % name for name in sorted(drawn)]
    lines += ["</qresource>", "</RCC>", ""]
    with open(os.path.join(HERE, "Icons.qrc"), "w") as out:
        out.write("\n".join(lines))
    print("%d icons" % len(drawn))


if __name__ == "__main__":
    main()
