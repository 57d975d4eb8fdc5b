#!/usr/bin/env python3
"""command_line_test.py -- the program's command line, on an X server of its
own: --help and --version answer on standard output and exit 0 with no
window, the first of them deciding; every other argument is ignored and the
window opens as always.

The program is taken from $VELTMOOR, the project's version from
$VELTMOOR_VERSION. Run one case: command_line_test.py CommandLineTest.test_answers
"""

import os
import re
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean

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
        version = "veltmoor %s\n" % VERSION
        cases = {
            ("--version",): version,
            ("--help",): "usage",
            ("--version", "--help"): version,
            ("--fullscreen", "--help", "--version"): "usage",
        }
        for argv, answer in cases.items():
            with self.subTest(argv=argv):
                done = subprocess.run([PROGRAM, *argv], cwd="/", env=self.server.env(),
                                      stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                      timeout=20)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                if answer == "usage":
                    self.assertTrue(done.stdout.startswith("Usage: veltmoor"), done.stdout)
                    for word in ("rocket.bmp", "working directory", "Escape", "--version"):
                        self.assertIn(word, done.stdout)
                else:
                    self.assertEqual(done.stdout, answer)
        self.assertIsNone(self.x.next_mapped(timeout=0.5), "a window was opened")

    def test_other_arguments_ignored(self):
        for argv in (["-h"], ["--help=all", "--version2"], ["rocket.bmp", "-", "--"]):
            with self.subTest(argv=argv):
                program = subprocess.Popen([PROGRAM, *argv], cwd=os.path.dirname(PROGRAM),
                                           env=self.server.env(), stdin=subprocess.DEVNULL,
                                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                self.addCleanup(program.kill)
                mapped = self.x.next_mapped(timeout=20)
                self.assertIsNotNone(mapped, "no window appeared")
                window, title = mapped
                self.assertEqual(title, "Veltmoor")
                self.server.run("xdotool", "key", "--window", str(window), "Escape")
                self.assertEqual(program.wait(timeout=20), 0)
                self.assertEqual(program.stdout.read(), b"")
                program.stdout.close()


if __name__ == "__main__":
    unittest.main()
