"""Checks the PNG images the viewport batch scripts wrote: each shows the background grey at its corners and the
strand colour given on enough pixels (the shapes were drawn, nothing else was)."""
import struct
import sys
import zlib

BACKGROUND = (92, 92, 92)


def read_png(path):
    """Width, height and rows of RGB tuples of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG file"
    pos, chunks, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG layout %s" % (header,)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def near(a, b, tolerance=3):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def check(path, colour, minimum):
    width, height, rows = read_png(path)
    for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
        assert near(rows[y][x], BACKGROUND), "%s: corner (%d, %d) is %s" % (path, x, y, rows[y][x])
    pixels = [p for row in rows for p in row if not near(p, BACKGROUND)]
    assert len(pixels) >= minimum, "%s: %d pixels differ from the background" % (path, len(pixels))
    if colour is not None:
        matching = sum(1 for p in pixels if near(p, colour, 8))
        assert matching >= minimum, "%s: %d of %d drawn pixels have the colour %s" % (path, matching, len(pixels),
                                                                                  colour)


if __name__ == "__main__":
    # Arguments: image path, then "r,g,b" or "-" (any colour), then the least number of drawn pixels; repeated.
    arguments = sys.argv[1:]
    for i in range(0, len(arguments), 3):
        colour = None if arguments[i + 1] == "-" else tuple(int(c) for c in arguments[i + 1].split(","))
        check(arguments[i], colour, int(arguments[i + 2]))
    print("playblast pixels passed")
