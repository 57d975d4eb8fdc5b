#!/usr/bin/env python3
"""large_files_test.py -- the Windows build's bitmap reader under Wine on
files whose lengths and pixel offsets need more than 32 bits (long is 32 bits
there). The files are sparse: a small 4 x 1 image followed by a hole, or with
its pixels far into the file, so nothing that large is written or read.

Environment: VELTMOOR_WINDOWS_BUILD (the Windows build folder, which holds
veltmoor-read-image.exe) and WINEPREFIX (a prefix whose server runs). The
probe runs on an Xvfb of its own, like every Wine case.
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from xsession import XServer  # noqa: E402

PROBE = os.path.join(os.environ.get("VELTMOOR_WINDOWS_BUILD", ""), "veltmoor-read-image.exe")
GIB = 1 << 30
PIXELS = bytes(range(1, 13))             # 4 x 1, stored blue first
EXCHANGED = "3 2 1 6 5 4 9 8 7 12 11 10"  # as the reader gives them


def headers(pixels_at):
    """A 4 x 1, 24-bit bitmap's file and info headers, pixels at pixels_at."""
    return (struct.pack("<2sIHHI", b"BM", 0, 0, 0, pixels_at)
            + struct.pack("<IiiHHIIiiII", 40, 4, 1, 1, 24, 0, 12, 2835, 2835, 0, 0))


class LargeFiles(unittest.TestCase):
    def read(self, path):
        """The probe's line for path. It runs on an X server, as every Wine
        case does: the prefix's services, started by the first program run
        in it, would otherwise keep no display for the cases after it. Its
        output goes through a file: those services would hold a pipe open."""
        env = self.server.env(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        with tempfile.TemporaryFile("w+") as out:
            done = subprocess.run(["wine", PROBE, path], env=env, stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=subprocess.STDOUT, timeout=120, check=False)
            out.seek(0)
            printed = out.read()
        self.assertEqual(done.returncode, 0, printed)
        return printed.strip().splitlines()[-1] if printed.strip() else ""

    def test_large_image_files(self):
        self.assertTrue(os.path.isfile(PROBE), PROBE)
        self.server = XServer().__enter__()
        self.addCleanup(self.server.__exit__, None, None, None)
        cases = [("hole to 3 GiB", 54, 3 * GIB),
                 ("hole to 5 GiB", 54, 5 * GIB),
                 ("pixels at 2.5 GiB", 5 * GIB // 2, 5 * GIB // 2 + 12),
                 ("small file", 54, 66)]
        with tempfile.TemporaryDirectory(prefix="veltmoor-large-") as folder:
            for name, pixels_at, length in cases:
                with self.subTest(name):
                    path = os.path.join(folder, "image.bmp")
                    with open(path, "wb") as out:
                        out.write(headers(pixels_at))
                        out.seek(pixels_at)
                        out.write(PIXELS)
                        out.truncate(length)
                    self.assertEqual(self.read(path), "read 4 1 " + EXCHANGED)
                    os.remove(path)


if __name__ == "__main__":
    unittest.main()
