#!/usr/bin/env python3
"""Inkscape effect: hands the drawing over to Zolvane and starts it with /cut.

Inkscape passes the drawing, saved as SVG, as the last argument and takes standard output as
the resulting drawing, so the drawing is copied there unchanged.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import zolvane_imp  # noqa: E402

TRANSFER_NAME = "orbek.svg"


def temp_folder():
    folder = os.environ.get("TMPDIR", "")
    if folder and os.path.isdir(folder):
        return folder
    return "/tmp"


def write_transfer(data):
    """Writes the drawing as a new file of our own: an old file (or a planted link) is removed
    first, and the new one is created exclusively, without following links."""
    path = os.path.join(temp_folder(), TRANSFER_NAME)
    try:
        os.unlink(path)
    except FileNotFoundError:
        pass
    flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC
    fd = os.open(path, flags, 0o600)
    try:
        os.fchmod(fd, 0o600)
        view = memoryview(data)
        while view:
            written = os.write(fd, view)
            view = view[written:]
    finally:
        os.close(fd)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write("Zolvane: keine Zeichnung erhalten\n")
        return 1
    try:
        with open(argv[-1], "rb") as drawing:
            data = drawing.read()
        write_transfer(data)
        zolvane_imp.start()
    except (OSError, zolvane_imp.StartError) as error:
        sys.stderr.write("Zolvane: %s\n" % error)
        return 1
    sys.stdout.buffer.write(data)
    sys.stdout.buffer.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
