#!/usr/bin/env python3
"""program_test.py -- the real program end to end, each case on an X server
of its own: the window it opens (and no other), the frame-rate title, every
way out, the viewport after a resize, the camera keys, the title's rate
while minimised, a screen without alpha visuals, and start-up without a
display.

The program is taken from $VELTMOOR and started in its own folder, where
its images are. Run one case: program_test.py ProgramTest.test_exit_routes
"""

import os
import re
import shutil
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import tempfile
import time
import unittest

from xsession import Run, XConnection, XServer, XTestCase, geometry, screenshot

PROGRAM = os.environ.get("VELTMOOR", "")
FIGURE = re.compile(r"^\d+\.\d$")


# ---- where the picture moved: brightness profiles and their best shift ----

BAND = (0, 80)  # rows of star wall above everything that moves by itself
HORIZON = 205   # the floor's far edge in the start view


def columns(image, left=0, right=None):
    """Brightness of each column of the top band, from left to right."""
    right = image.width if right is None else right
    sums = [0] * (right - left)
    row = image.width * 3
    for y in range(*BAND):
        line = image.pixels[y * row + left * 3:y * row + right * 3]
        for channel in range(3):
            for x, value in enumerate(line[channel::3]):
                sums[x] += value
    return sums


def rows(image):
    """Brightness of each row, from the top down."""
    row = image.width * 3
    return [sum(image.pixels[y * row:(y + 1) * row]) for y in range(image.height)]


def shift(a, b, reach=300):
    """How far b's content lies from a's (positive: right, or down): the
    offset with the least mean difference over the overlap."""
    def cost(s):
        pairs = range(max(0, -s), min(len(a), len(b) - s))
        return sum(abs(a[i] - b[i + s]) for i in pairs) / len(pairs)
    return min(range(-reach, reach + 1, 2), key=cost)


def cone_top(image):
    """The highest row above the horizon that shows the truncated cone on the
    right of the start view (its dark teal), or the horizon's row."""
    row = image.width * 3
    for y in range(HORIZON):
        line = image.pixels[y * row:(y + 1) * row]
        teal = sum(1 for x in range(600, image.width)
                   if 25 <= line[3 * x + 1] <= 140 and line[3 * x] < 0.7 * line[3 * x + 1]
                   and line[3 * x + 1] < line[3 * x + 2] < 1.5 * line[3 * x + 1])
        if teal >= 5:
            return y
    return HORIZON


class Program(Run):
    """One run of the program on a server, its standard error kept in a file."""

    def __init__(self, server, env=None, own_group=False):
        """own_group: the program leads a process group of its own."""
        super().__init__([PROGRAM], os.path.dirname(PROGRAM),
                         env if env is not None else server.env(),
                         process_group=0 if own_group else None)


class ProgramTest(XTestCase):

    def setUp(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), "set VELTMOOR to the built program")
        super().setUp()

    def start(self, env=None):
        """Starts the program and waits until its loop runs (the title shows a
        figure); returns the program, its window and the title it was mapped
        with."""
        self.x.watch_maps()
        program = Program(self.server, env)
        self.addCleanup(program.stop)
        mapped = self.x.next_mapped(timeout=20)
        self.assertIsNotNone(mapped, "no window appeared\n" + program.stderr())
        window, first_title = mapped
        deadline = time.monotonic() + 20
        while not FIGURE.match(self.x.name(window) or ""):
            self.assertLess(time.monotonic(), deadline, "the title never showed a figure")
            time.sleep(0.05)
        return program, window, first_title

    def assertExitsWithZero(self, program):
        code = program.wait()
        self.assertIsNotNone(code, "the program did not end")
        self.assertEqual(code, 0, program.stderr())

    def test_opens_window(self):
        program, window, first_title = self.start()
        self.assertEqual(first_title, "Veltmoor")
        self.assertEqual(geometry(self.server, window), (0, 0, 1000, 400))
        self.assertRegex(self.x.name(window), FIGURE)
        created, mapped = self.x.windows_so_far()
        self.server.run("xdotool", "key", "Escape")
        self.assertExitsWithZero(program)

        # Up to its running loop the program made the native windows a bare
        # SDL program makes for one OpenGL window of that size (SDL's OpenGL
        # loading adds one small unmapped window), and mapped only its own.
        self.assertEqual(mapped, [window])
        self.assertEqual(created.get(window), (1000, 400))
        bare = os.environ.get("VELTMOOR_BARE", "")
        self.assertTrue(os.access(bare, os.X_OK), "set VELTMOOR_BARE to the bare window program")
        self.x.watch_maps()
        subprocess.run([bare, "3"], env=self.server.env(), check=True, timeout=30,
                       stdout=subprocess.DEVNULL)
        bare_created, _ = self.x.windows_so_far()
        self.assertEqual(sorted(created.values()), sorted(bare_created.values()))

    def test_exit_routes(self):
        routes = {
            "Escape": lambda p, w: self.server.run("xdotool", "key", "Escape"),
            "Alt+F4": lambda p, w: self.server.run("xdotool", "key", "alt+F4"),
            "window manager close": lambda p, w: self.x.request_close(w),
            "SIGTERM": lambda p, w: p.process.send_signal(signal.SIGTERM),
            "SIGINT (Ctrl+C)": lambda p, w: p.process.send_signal(signal.SIGINT),
        }
        for name, close in routes.items():
            with self.subTest(route=name):
                program, window, _ = self.start()
                close(program, window)
                self.assertExitsWithZero(program)

    def test_key_burst_then_close(self):
        # 10,000 key events (5,000 typed x's, each a press and a release, and
        # a character message each) then the close button: every message is
        # taken, one per pass and so one frame each, and the close request
        # still ends the run with 0. The time it takes goes to standard error.
        program, window, _ = self.start()
        began = time.monotonic()
        self.server.run("xdotool", "key", "--delay", "0", *(["x"] * 5000))
        sent = time.monotonic()
        self.x.request_close(window)
        code = program.wait(timeout=600)
        ended = time.monotonic()
        self.assertIsNotNone(code, "the program did not end after the burst")
        self.assertEqual(code, 0, program.stderr())
        print("key burst: %.2f s to send, %.2f s more to the end of the run"
              % (sent - began, ended - sent), file=sys.stderr)

    def test_key_directions(self):
        # The keys as the user sees them, through the real key poll, from the
        # start view: forward brings the truncated cone on the right closer
        # (its top rises in the picture), turning left moves the star walls
        # right, tilting up (Z) moves the horizon down; the other key of each
        # pair does the opposite. A key is tapped until the picture moves, so
        # the first small step is judged. Speeds are per frame, so the frame
        # pacer holds the program near 40 frames a second: on a fast machine
        # one tap would otherwise span so many frames that the view swings
        # past anything the measures can follow.
        pacer = os.environ.get("VELTMOOR_FRAME_PACER", "")
        self.assertTrue(os.path.exists(pacer), "set VELTMOOR_FRAME_PACER to the pacer library")
        env = self.server.env()
        env["LD_PRELOAD"] = ":".join(filter(None, [env.get("LD_PRELOAD", ""), pacer]))
        env["VELTMOOR_FRAME_MS"] = "25"
        program, window, _ = self.start(env)
        rise = lambda a, b: cone_top(a) - cone_top(b)
        across = lambda a, b: shift(columns(a), columns(b))
        down = lambda a, b: shift(rows(a), rows(b))
        for key, measure, sign in [("Up", rise, 1), ("Down", rise, -1), ("Left", across, 1),
                                   ("Right", across, -1), ("z", down, 1), ("a", down, -1)]:
            with self.subTest(key=key):
                moved = self.first_move(window, key, measure)
                self.assertNotEqual(moved, 0, key + " did not move the view")
                self.assertEqual(moved > 0, sign > 0, "%s moved the view %d the wrong way"
                                 % (key, moved))
        self.server.run("xdotool", "key", "Escape")
        self.assertExitsWithZero(program)

    def first_move(self, window, key, measure, least=4, taps=40):
        """Taps the key until measure(before, now) reaches least either way;
        gives that value, or 0 when the picture never moved so far."""
        before = screenshot(self.server, window)
        for _ in range(taps):
            self.server.run("xdotool", "keydown", key, "sleep", "0.01", "keyup", key)
            moved = measure(before, screenshot(self.server, window))
            if abs(moved) >= least:
                return moved
        return 0

    def test_no_gl_errors(self):
        """A flight of some hundred frames with the real images, checked for
        OpenGL errors at every swap by a preloaded probe."""
        probe = os.environ.get("VELTMOOR_GL_PROBE", "")
        self.assertTrue(os.path.exists(probe), "set VELTMOOR_GL_PROBE to the probe library")
        result = os.path.join(tempfile.mkdtemp(prefix="veltmoor-probe-"), "result")
        self.addCleanup(shutil.rmtree, os.path.dirname(result), True)
        env = self.server.env()
        # After anything already preloaded (a sanitizer build keeps Mesa's driver so).
        env["LD_PRELOAD"] = ":".join(filter(None, [env.get("LD_PRELOAD", ""), probe]))
        env["VELTMOOR_GL_PROBE_OUT"] = result
        program, _, _ = self.start(env)
        for keys in (["Up"], ["Left", "z"], ["Down", "a"]):
            self.server.run("xdotool", "keydown", *keys)
            time.sleep(0.5)
            self.server.run("xdotool", "keyup", *keys)
        deadline = time.monotonic() + 60
        while self.probe_swaps(result) < 300:
            self.assertLess(time.monotonic(), deadline, "fewer than 300 frames in a minute")
            time.sleep(0.2)
        self.server.run("xdotool", "key", "Escape")
        self.assertExitsWithZero(program)
        with open(result) as out:
            swaps, errors, first = out.read().split()
        self.assertGreaterEqual(int(swaps), 300)
        self.assertEqual(int(errors), 0, "first OpenGL error " + first)

    @staticmethod
    def probe_swaps(path):
        """Swaps the probe has counted so far (it writes every 100)."""
        try:
            with open(path) as out:
                return int(out.read().split()[0])
        except (OSError, IndexError, ValueError):
            return 0

    def test_resize_follows(self):
        _, window, _ = self.start()
        self.server.run("xdotool", "windowsize", str(window), "1200", "700")
        deadline = time.monotonic() + 10
        while geometry(self.server, window)[2:] != (1200, 700):
            self.assertLess(time.monotonic(), deadline, "the window was not resized")
            time.sleep(0.05)
        time.sleep(1)
        shot = screenshot(self.server, window)
        # Outside the old 1000 x 400 viewport (the bottom-left corner) nothing
        # is drawn unless the viewport followed; undrawn pixels stay black.
        for name, box in {"top strip": (0, 0, 1200, 300),
                          "right strip": (1000, 0, 1200, 700)}.items():
            pixels = shot.region(*box)
            drawn = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != b"\0\0\0")
            self.assertGreater(drawn, len(pixels) // 3 // 2, name + " is not drawn")

    def test_minimised_title_changes_at_frame_rate(self):
        # Minimised, the loop runs without drawing and sets the title every
        # 100 passes, many thousand times a second; the window system is
        # handed at most one title a frame (about 60 a second).
        _, window, _ = self.start()
        manager = Run(["openbox", "--sm-disable"], "/", self.server.env())
        self.addCleanup(manager.stop)
        deadline = time.monotonic() + 20
        while "window id" not in self.server.run("xprop", "-root",
                                                 "_NET_SUPPORTING_WM_CHECK").decode():
            self.assertLess(time.monotonic(), deadline, "openbox did not start")
            time.sleep(0.05)
        deadline = time.monotonic() + 20
        while "Iconic" not in self.server.run("xprop", "-id", str(window), "WM_STATE").decode():
            self.assertLess(time.monotonic(), deadline, "the window was not minimised")
            self.server.run("xdotool", "windowminimize", str(window))
            time.sleep(0.2)
        with tempfile.TemporaryFile() as names:
            spy = subprocess.Popen(["xprop", "-spy", "-id", str(window), "WM_NAME"],
                                   env=self.server.env(), stdout=names,
                                   stderr=subprocess.DEVNULL)
            time.sleep(2)
            spy.terminate()
            spy.wait()
            names.seek(0)
            changes = len(names.read().splitlines()) - 1  # the first line is the value then
        self.assertGreater(changes, 0, "the title did not change while minimised")
        self.assertLessEqual(changes, 2 * 100, "title changes in 2 s")

    def test_keys_move_camera(self):
        # The scene animates by itself; a held key must change the picture
        # clearly more than the same time without one.
        for key in ("Down", "Up"):
            with self.subTest(key=key):
                program, window, _ = self.start()
                before = screenshot(self.server, window)
                time.sleep(1)
                idle = screenshot(self.server, window)
                self.server.run("xdotool", "keydown", key)
                time.sleep(1)
                moved = screenshot(self.server, window)
                self.server.run("xdotool", "keyup", key)
                still = before.difference(idle)
                flown = idle.difference(moved)
                self.assertGreater(flown, max(0.5, 3 * still),
                                   "%s: %.2f held, %.2f idle" % (key, flown, still))
                self.server.run("xdotool", "key", "Escape")
                self.assertExitsWithZero(program)
                program.stop()

    def test_no_alpha_visuals(self):
        # A 30-bit screen without the Composite extension: its GLX visuals
        # have 10 bits per colour and no alpha or 2 bits of it, none 8. The
        # program asks for no alpha, so it must start and run there.
        server = XServer(screen="1280x1024x30", options=["-extension", "Composite"])
        self.server = server.__enter__()
        self.addCleanup(server.__exit__, None, None, None)
        self.x = XConnection(server.display)
        self.addCleanup(self.x.close)
        program, window, _ = self.start()
        self.assertEqual(geometry(self.server, window), (0, 0, 1000, 400))
        self.server.run("xdotool", "key", "Escape")
        self.assertExitsWithZero(program)

    def test_no_display(self):
        # Neither X11 nor Wayland: one line says so before the rest, which
        # stays (the box's text, SDL's or the display libraries' own lines).
        # A display variable naming no server counts as none. No box is
        # tried: a zenity on the PATH (SDL's box tool) that records its call
        # is never run.
        runtime = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, runtime)
        tools = tempfile.mkdtemp(prefix="veltmoor-tools-")
        self.addCleanup(shutil.rmtree, tools)
        called = os.path.join(tools, "called")
        with open(os.path.join(tools, "zenity"), "w") as fake:
            fake.write('#!/bin/sh\necho "$@" >> "%s"\n' % called)
        os.chmod(os.path.join(tools, "zenity"), 0o755)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR")}
        base["PATH"] = tools + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")
        for name, extra in (("no variables", {}),
                            ("dead displays", {"DISPLAY": ":9999", "WAYLAND_DISPLAY": "gone",
                                               "XDG_RUNTIME_DIR": runtime})):
            with self.subTest(case=name):
                program = Program(self.server, env=dict(base, **extra))
                self.addCleanup(program.stop)
                code = program.wait(timeout=20)
                self.assertIsNotNone(code, "the program hangs without a display")
                lines = program.stderr().splitlines()
                self.assertEqual(lines[0], "No display: neither an X11 nor a Wayland display "
                                           "can be reached.")
                self.assertIn("Error: Unable to register the window class", lines[1:])
                # A failed start-up exits with 1; every quit request exits with 0.
                self.assertEqual(code, 1)
                self.assertFalse(os.path.exists(called), "a box was tried without a display")


if __name__ == "__main__":
    if not PROGRAM and len(sys.argv) > 1 and os.path.isfile(sys.argv[1]):
        PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
