#!/usr/bin/env python3
"""command_line_test.py -- the program's command line, on an X server of its
own: --help (or -h) and --version answer on standard output and exit 0 with
no window, the first of them deciding; "--" ends the options; an unknown
option, a bad value (the error names the values allowed) or a stray word is
refused with exit code 2 and a short usage on standard error.

The program is taken from $VELTMOOR, the project's version from
$VELTMOOR_VERSION. Run one case: command_line_test.py CommandLineTest.test_answers
"""

import os
import re
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from xsession import XTestCase  # noqa: E402

PROGRAM = os.environ.get("VELTMOOR", "")
VERSION = os.environ.get("VELTMOOR_VERSION", "")
FIGURE = re.compile(r"^\d+\.\d$")


class CommandLineTest(XTestCase):

    def setUp(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), "set VELTMOOR to the built program")
        self.assertTrue(VERSION, "set VELTMOOR_VERSION")
        super().setUp()
        self.x.watch_maps()

    def test_answers(self):
        version = ("veltmoor %s\nCopyright (c) 2026 The Veltmoor developers\nMIT License: "
                   % VERSION)
        cases = {
            ("--version",): version,
            ("--help",): "usage",
            ("-h",): "usage",
            ("--version", "--help"): version,
            ("--fullscreen", "-h", "--version"): "usage",
            ("--version", "--"): version,
        }
        for argv, answer in cases.items():
            with self.subTest(argv=argv):
                done = subprocess.run([PROGRAM, *argv], cwd="/", env=self.server.env(),
                                      stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                      timeout=20)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                if answer == "usage":
                    self.assertTrue(done.stdout.startswith("Usage: veltmoor"), done.stdout)
                    for word in ("rocket.bmp", "working directory", "installed data folder",
                                 "Escape", "F11", "--info", "--fullscreen", "--size WxH",
                                 "--position X,Y", "--vsync on|off", "--frames N", "--seconds S",
                                 "--fps", "-h, --help", "--version"):
                        self.assertIn(word, done.stdout)
                else:
                    self.assertTrue(done.stdout.startswith(answer), done.stdout)
                    self.assertEqual(len(done.stdout.splitlines()), 4, done.stdout)
        self.assertIsNone(self.x.next_mapped(timeout=0.5), "a window was opened")

    def test_misused(self):
        # An unknown option, a bad or missing value: exit 2, the problem and
        # a short usage on standard error, nothing on standard output, no
        # window; also when --help comes after the fault.
        cases = [
            (["-x"], "unknown option '-x'"),
            (["/?"], "unexpected argument '/?' (the program takes options only)"),
            (["--help=all"], "option '--help' takes no value"),
            (["--fullscreen", "--version2"], "unknown option '--version2'"),
            (["rocket.bmp"], "unexpected argument 'rocket.bmp' (the program takes options only)"),
            (["--", "--help"], "unexpected argument '--help' (the program takes options only)"),
            (["--size", "1000"], "bad value for --size: '1000' (WxH, each side 1 to 16384)"),
            (["--size=0x400"], "bad value for --size: '0x400' (WxH, each side 1 to 16384)"),
            (["--position", "1,2,3"],
             "bad value for --position: '1,2,3' (X,Y, each -32768 to 32767)"),
            (["--vsync", "maybe", "--help"], "bad value for --vsync: 'maybe' (on or off)"),
            (["--frames", "-5"],
             "bad value for --frames: '-5' (a whole number, 1 to 2147483647)"),
            (["--seconds", "0x2"],
             "bad value for --seconds: '0x2' (a decimal number above 0, up to 31622400)"),
            (["--seconds", "nan"],
             "bad value for --seconds: 'nan' (a decimal number above 0, up to 31622400)"),
            (["--frames"], "option '--frames' needs a value (N)"),
            (["--size", "9" * 200], "bad value for --size: '%s...' (WxH, each side 1 to 16384)"
             % ("9" * 48)),
        ]
        for argv, problem in cases:
            with self.subTest(argv=argv):
                done = subprocess.run([PROGRAM, *argv], cwd="/", env=self.server.env(),
                                      stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                      timeout=20)
                self.assertEqual((done.returncode, done.stdout), (2, ""))
                lines = done.stderr.splitlines()
                self.assertEqual(lines[0], "veltmoor: " + problem)
                self.assertTrue(lines[1].startswith("Usage: veltmoor [--info]"), lines)
                self.assertEqual(lines[-1], "Try 'veltmoor --help' for more.")
                self.assertLessEqual(len(lines), 5)
        self.assertIsNone(self.x.next_mapped(timeout=0.5), "a window was opened")


if __name__ == "__main__":
    unittest.main()
