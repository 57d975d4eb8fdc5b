#!/usr/bin/env python3
"""icon_test.py ICON_TOOL -- the Windows icon file that veltmoor-icon --ico
writes: the sizes it holds, and each image decoding (by ImageMagick) to the
same pixels as the PNG the tool writes for that size. Catches a swapped
channel, upside-down rows or a wrong transparency mask in the bitmaps."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean

TOOL = ""
SIZES = [16, 24, 32, 48, 256]


def rgba(image):
    """The image's pixels as 8-bit RGBA bytes."""
    return subprocess.run(["convert", image, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True, timeout=60).stdout


class IconTest(unittest.TestCase):

    def setUp(self):
        self.assertTrue(os.access(TOOL, os.X_OK), "usage: icon_test.py ICON_TOOL")
        self.folder = tempfile.TemporaryDirectory(prefix="veltmoor-icon-")
        self.addCleanup(self.folder.cleanup)
        self.ico = os.path.join(self.folder.name, "veltmoor.ico")
        subprocess.run([TOOL, "--ico", self.ico], check=True, timeout=120)

    def test_sizes(self):
        found = subprocess.run(["identify", "-format", "%w %h\n", self.ico], check=True,
                               capture_output=True, timeout=60).stdout.decode().split("\n")
        self.assertEqual([line for line in found if line],
                         ["%d %d" % (size, size) for size in SIZES])

    def test_images_match_the_pngs(self):
        for index, size in enumerate(SIZES):
            with self.subTest(size=size):
                png = os.path.join(self.folder.name, "%d.png" % size)
                subprocess.run([TOOL, str(size), png], check=True, timeout=120)
                self.assertEqual(rgba("%s[%d]" % (self.ico, index)), rgba(png))


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        TOOL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
