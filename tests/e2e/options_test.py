#!/usr/bin/env python3
"""options_test.py -- the program's run options end to end, each case on an
X server of its own: --frames and --seconds end the run by themselves with
one summary line (and --frames counts drawn frames only, none while
minimised), --fps prints each title readout, --info the OpenGL strings and
buffers, the display system, the swap interval and the sizes, --size the
client area, --position its corner, --fullscreen and F11 (under openbox, a
window manager with a fullscreen state), --vsync either way; and the
program's own icon and class on the window.

The program is taken from $VELTMOOR and started in its own folder, the
icon generator from $VELTMOOR_ICON_TOOL. Run one case:
options_test.py OptionsTest.test_frames_summary
"""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from xsession import Run, XTestCase, geometry  # noqa: E402

PROGRAM = os.environ.get("VELTMOOR", "")
ICON_TOOL = os.environ.get("VELTMOOR_ICON_TOOL", "")
FIGURE = r"\d+\.\d"
MILLISECONDS = r"\d+\.\d{3}"
# The median is over the readouts kept: all of them, or an even spread of a
# long run's (minimised, the loop passes a million times a second).
SUMMARY = re.compile(r"^(\d+) frames in (\d+\.\d{3}) seconds: (%s) frames per second "
                     r"\((%s) ms per frame\); (\d+) title readouts "
                     r"\((?:all|\d+) kept(?: for the median)?\) in passes per second: "
                     r"min (%s), median (%s), max (%s); in milliseconds per pass: "
                     r"mean (%s), median (%s)$"
                     % ((FIGURE, MILLISECONDS) + (FIGURE,) * 3 + (MILLISECONDS,) * 2))


class OptionsTest(XTestCase):

    def setUp(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), "set VELTMOOR to the built program")
        super().setUp()

    def finish(self, *options, timeout=60):
        """Runs the program with options until it ends by itself; its exit
        code, standard output lines and standard error."""
        done = subprocess.run([PROGRAM, *options], cwd=os.path.dirname(PROGRAM),
                              env=self.server.env(), stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=timeout)
        return done.returncode, done.stdout.splitlines(), done.stderr

    def start(self, *options, wm=False, with_output=False):
        """Starts the program (under openbox with wm) and waits for its
        window; the run and the window. With with_output the run's stderr()
        holds standard output too."""
        if wm:
            manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.server.env(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(manager.wait)
            self.addCleanup(manager.kill)
            time.sleep(0.5)
        self.x.watch_maps()
        program = Run([PROGRAM, *options], os.path.dirname(PROGRAM), self.server.env(),
                      with_output=with_output)
        self.addCleanup(program.stop)
        mapped = self.x.next_mapped(timeout=20)
        self.assertIsNotNone(mapped, "no window appeared\n" + program.stderr())
        if not wm:
            return program, mapped[0]
        # Under a window manager that is its frame: the program's own window
        # by its title.
        found = self.server.run("xdotool", "search", "--sync", "--limit", "1", "--name",
                                "^Veltmoor$")
        return program, int(found.split()[0])

    def wait_for_size(self, window, size, timeout=10):
        """Waits until the window's client area has that size; its geometry."""
        deadline = time.monotonic() + timeout
        while True:
            now = geometry(self.server, window)
            if now[2:] == size or time.monotonic() > deadline:
                return now
            time.sleep(0.1)

    def test_frames_summary(self):
        # 300 frames: three readouts (one per 100 passes), then exit 0 with
        # the summary as the only line; the same for a time limit.
        code, lines, errors = self.finish("--frames", "300")
        self.assertEqual((code, errors), (0, ""))
        self.assertEqual(len(lines), 1, lines)
        match = SUMMARY.match(lines[0])
        self.assertIsNotNone(match, lines[0])
        frames, seconds, rate, per_frame, count, low, middle, high, mean, median = match.groups()
        self.assertEqual((frames, count), ("300", "3"))
        # The figures are rounded: seconds to 0.001, readouts to 0.1,
        # milliseconds to 0.001; the rate is worked out from the unrounded
        # seconds, so half a millisecond either way bounds it.
        elapsed = float(seconds)
        self.assertAlmostEqual(float(rate), 300 / elapsed,
                               delta=300 * 0.0005 / (elapsed * (elapsed - 0.0005)) + 0.05)
        self.assertAlmostEqual(float(per_frame), 1000 * float(seconds) / 300,
                               delta=1000 * 0.0005 / 300 + 0.0005)
        self.assertLessEqual(float(low), float(middle))
        self.assertLessEqual(float(middle), float(high))
        # Each readout's milliseconds per pass: 1000 / passes per second.
        ms = lambda figure, off: 1000 / (float(figure) + off)
        self.assertGreaterEqual(float(median), ms(middle, 0.05) - 0.0005)
        self.assertLessEqual(float(median), ms(middle, -0.05) + 0.0005)
        self.assertGreaterEqual(float(mean), ms(high, 0.05) - 0.0005)
        self.assertLessEqual(float(mean), ms(low, -0.05) + 0.0005)

        began = time.monotonic()
        code, lines, errors = self.finish("--seconds=1.5")
        took = time.monotonic() - began
        self.assertEqual((code, errors), (0, ""))
        match = SUMMARY.match(lines[-1]) or re.match(r"^\d+ frames in (\d+\.\d+) seconds", lines[-1])
        self.assertIsNotNone(match, lines)
        self.assertGreaterEqual(float(match.group(2) if match.re is SUMMARY else match.group(1)),
                                1.5)
        self.assertGreater(took, 1.5)

    def test_fps_lines(self):
        # Each readout is a line, the same figures the summary ranks.
        code, lines, errors = self.finish("--fps", "--frames", "500")
        self.assertEqual((code, errors), (0, ""))
        readouts, summary = lines[:-1], lines[-1]
        self.assertEqual(len(readouts), 5, lines)
        for line in readouts:
            self.assertRegex(line, "^%s$" % FIGURE)
        figures = sorted(float(line) for line in readouts)
        match = SUMMARY.match(summary)
        self.assertIsNotNone(match, summary)
        self.assertEqual([float(g) for g in match.groups()[5:8]],
                         [figures[0], figures[2], figures[4]])

    def test_info(self):
        code, lines, errors = self.finish("--info", "--frames", "3")
        self.assertEqual((code, errors), (0, ""))
        self.assertRegex(lines[0], r"^OpenGL vendor: \S")
        self.assertRegex(lines[1], r"^OpenGL renderer: llvmpipe")
        self.assertRegex(lines[2], r"^OpenGL version: \d+\.\d+")
        self.assertRegex(lines[3], r"^Buffers: pixel format 1, double-buffered, 24 colour bits "
                                   r"\(red 8, green 8, blue 8, alpha \d+\), depth (1[6-9]|2\d|3\d), "
                                   r"stencil \d+, accumulation \d+, auxiliary 0$")
        self.assertEqual(lines[4], "Display system: X11")
        # Xvfb's software GLX has no swap control: the interval SDL keeps.
        self.assertRegex(lines[5], r"^Swap interval: \d+$")
        self.assertEqual(lines[6], "Window: 1000x400, drawable 1000x400 pixels")
        self.assertRegex(lines[7], r"^3 frames in ")

    def test_position(self):
        # The window's corner where it is asked for (Xvfb has no window
        # manager to move it), off the screen's edge too; without a word.
        for corner in ((120, 80), (-30, 700)):
            with self.subTest(corner=corner):
                program, window = self.start("--position", "%d,%d" % corner)
                self.assertEqual(geometry(self.server, window), corner + (1000, 400))
                self.server.run("xdotool", "key", "--window", str(window), "Escape")
                self.assertEqual(program.wait(), 0, program.stderr())
                self.assertEqual(program.stderr(), "")

    def test_frames_count_drawn_frames_only(self):
        # Minimised (under openbox), the window draws no frame: the run goes
        # on past what the limit would take drawn, and ends after 200 drawn
        # frames once the window is back.
        program, window = self.start("--frames", "200", wm=True, with_output=True)
        self.server.run("xdotool", "windowminimize", "--sync", str(window))
        minimised = time.monotonic()
        time.sleep(4)
        self.assertIsNone(program.process.poll(), "the run ended while minimised")
        self.server.run("xdotool", "windowactivate", "--sync", str(window))
        self.assertEqual(program.wait(), 0, program.stderr())
        summary = program.stderr().splitlines()[-1]
        match = SUMMARY.match(summary)
        self.assertIsNotNone(match, summary)
        self.assertEqual(match.group(1), "200")
        self.assertGreater(float(match.group(2)), time.monotonic() - minimised - 1)
        # The readouts went on while minimised: more passes than frames.
        self.assertGreater(int(match.group(5)), 2)

    def test_size(self):
        program, window = self.start("--size", "640x360")
        self.assertEqual(geometry(self.server, window), (0, 0, 640, 360))
        self.server.run("xdotool", "key", "--window", str(window), "Escape")
        self.assertEqual(program.wait(), 0, program.stderr())

    def test_fullscreen_and_f11(self):
        screen = (1280, 1024)
        for options, first, second in ((["--fullscreen"], screen, (1000, 400)),
                                       ([], (1000, 400), screen)):
            with self.subTest(options=options):
                program, window = self.start(*options, wm=True)
                self.assertEqual(self.wait_for_size(window, first)[2:], first)
                self.server.run("xdotool", "key", "--window", str(window), "F11")
                self.assertEqual(self.wait_for_size(window, second)[2:], second)
                self.server.run("xdotool", "key", "--window", str(window), "F11")
                self.assertEqual(self.wait_for_size(window, first)[2:], first)
                self.server.run("xdotool", "key", "--window", str(window), "Escape")
                self.assertEqual(program.wait(), 0, program.stderr())

    def test_vsync(self):
        # Either way the run goes on; a display without swap control (Xvfb's
        # software GLX has none) gets one line saying so.
        for value in ("on", "off"):
            with self.subTest(vsync=value):
                code, lines, errors = self.finish("--vsync", value, "--frames", "100")
                self.assertEqual(code, 0, errors)
                self.assertRegex(lines[-1], r"^100 frames in ")
                self.assertIn(errors, ("", "veltmoor: --vsync %s: the driver offers no swap "
                                           "control\n" % value))

    def test_window_icon_and_class(self):
        # _NET_WM_ICON holds the generator's 64-pixel picture, pixel for pixel
        # (ARGB cardinals against the PNG's RGBA bytes); the class is veltmoor.
        self.assertTrue(os.access(ICON_TOOL, os.X_OK), "set VELTMOOR_ICON_TOOL")
        program, window = self.start()
        icon = self.server.run("xprop", "-id", str(window), "-notype", "32c",
                               "_NET_WM_ICON").decode()
        values = [int(v) for v in re.findall(r"\d+", icon.split("=", 1)[1])]
        self.assertEqual(values[:2], [64, 64], icon[:200])
        with tempfile.TemporaryDirectory() as folder:
            png = os.path.join(folder, "icon.png")
            subprocess.run([ICON_TOOL, "64", png], check=True)
            rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True,
                                  capture_output=True).stdout
        expected = [(a << 24) | (r << 16) | (g << 8) | b
                    for r, g, b, a in zip(rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4])]
        self.assertEqual(len(values) - 2, len(expected))
        self.assertEqual(values[2:], expected)
        wm_class = self.server.run("xprop", "-id", str(window), "WM_CLASS").decode()
        self.assertIn('"veltmoor", "veltmoor"', wm_class)
        self.server.run("xdotool", "key", "--window", str(window), "Escape")
        self.assertEqual(program.wait(), 0, program.stderr())


if __name__ == "__main__":
    unittest.main()
