"""Checks a picture the user-interface batch scripts took of a control: at least the given size, more than one
colour."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "batch-viewport"))
from check_playblasts import read_png  # noqa: E402


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    got_width, got_height, rows = read_png(path)
    assert got_width >= width and got_height >= height, "%s is %dx%d" % (path, got_width, got_height)
    colours = {pixel for row in rows for pixel in row}
    assert len(colours) > 1, path + " is one colour"
    print("control picture passed: %dx%d, %d colours" % (got_width, got_height, len(colours)))


if __name__ == "__main__":
    main()
