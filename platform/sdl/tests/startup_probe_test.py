#!/usr/bin/env python3
"""startup_probe_test.py EXEC PROBE PROGRAM -- the start-up probe of the
benchmarks on the real program, on an X server of its own: its one line
names every part, and it saw the program read its three images (opened with
open, read through fdopen, closed with fclose), so the image row of the
start-up table is measured and not left at 0.
"""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "tests", "lib"))

from xsession import XServer  # noqa: E402

EXEC, PROBE, PROGRAM = (sys.argv[1:4] + ["", "", ""])[:3]
PARTS = ("total_ms", "loading_ms", "video_init_ms", "gl_load_ms", "windows_ms", "context_ms",
         "showing_ms", "images_ms", "upload_ms", "setup_to_swap_ms", "first_swap_ms")


class StartupProbeTest(unittest.TestCase):
    def test_times_the_image_reads(self):
        with XServer() as server:
            done = subprocess.run([EXEC, PROBE, "./" + os.path.basename(PROGRAM)],
                                  cwd=os.path.dirname(PROGRAM), env=server.env(),
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  timeout=60)
        lines = [line for line in done.stderr.splitlines() if line.startswith("startup ")]
        self.assertEqual(len(lines), 1, done.stderr)
        fields = dict(word.split("=") for word in lines[0].split()[1:])
        for part in PARTS:
            self.assertIn(part, fields)
        self.assertEqual(fields.get("images_read"), "3", lines[0])
        self.assertGreater(float(fields["images_ms"]), 0, lines[0])
        self.assertGreater(float(fields["upload_ms"]), 0, lines[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
