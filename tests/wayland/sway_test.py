#!/usr/bin/env python3
"""sway_test.py -- the real program on Wayland, each case in a sway of its
own (headless backend, software rendering): the window and its frame-rate
title, the camera keys, the ways out, a scaled output, --info and
--position there, start-up with no compositor, and which display SDL takes
when both are there.

The program is taken from $VELTMOOR, the first-frame probe from
$VELTMOOR_FRAME_PROBE and the headless capture tool (for the pictures a
flight should give) from $VELTMOOR_CAPTURE. With $VELTMOOR_WAYLAND_SHOTS set,
screenshots are kept there. Run one case: sway_test.py SwayTest.test_held_keys
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wayland_session import (Folder, Program, Sway, as_user, base_env, wait_for)
from xsession import Run, XConnection, XServer  # noqa: E402 (found through wayland_session)

PROGRAM = os.environ.get("VELTMOOR", "")
PROBE = os.environ.get("VELTMOOR_FRAME_PROBE", "")
CAPTURE = os.environ.get("VELTMOOR_CAPTURE", "")
SHOTS = os.environ.get("VELTMOOR_WAYLAND_SHOTS", "")
FIGURE = re.compile(r"^\d+\.\d$")
# The Wayland app_id: the desktop entry's id.
APP_ID = "io.github.veltmoor.Veltmoor"
NO_REGISTRATION = "Error: Unable to register the window class"


def small_gray(data, kind):
    """A picture (PPM or PNG bytes) scaled to 250 x 100 grey levels."""
    pgm = subprocess.run(["convert", kind + ":-", "-filter", "Box", "-resize", "250x100!",
                          "-colorspace", "Gray",
                          "pgm:-"], input=data, capture_output=True, check=True).stdout
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", pgm)
    return pgm[header.end():]


def ppm(image):
    return b"P6\n%d %d\n255\n" % (image.width, image.height) + image.pixels


def mean_difference(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


class References:
    """Headless renders of the scene from its start, 1000 x 400, with one key
    held from the first frame: family name -> [(frames held, small grey)].
    families maps each family ("rest": no key) to (last frame, step)."""

    def __init__(self, families):
        folder = tempfile.mkdtemp(prefix="veltmoor-references-")
        try:
            jobs = {}
            for family, (last, step) in families.items():
                args = [CAPTURE, "--images", os.path.dirname(PROGRAM), "--out",
                        os.path.join(folder, family), "--frames", "1-%d/%d" % (last, step)]
                if family != "rest":
                    args += ["--keys", "1-%d:%s" % (last, family)]
                jobs[family] = subprocess.Popen(args, stdout=subprocess.DEVNULL)
            self.frames = {}
            for family, job in jobs.items():
                if job.wait() != 0:
                    raise RuntimeError("the capture tool failed for " + family)
                self.frames[family] = []
                for name in sorted(os.listdir(os.path.join(folder, family))):
                    with open(os.path.join(folder, family, name), "rb") as render:
                        self.frames[family].append((int(re.search(r"(\d+)", name).group(1)),
                                                    small_gray(render.read(), "png")))
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def closest(self, family, picture):
        """(mean difference, frames held) of the family's closest render."""
        return min((mean_difference(picture, render), held)
                   for held, render in self.frames[family])


class SwayTest(unittest.TestCase):

    def setUp(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), "set VELTMOOR to the built program")
        self.folder = Folder(PROGRAM, [PROBE] if PROBE else [])
        self.addCleanup(self.folder.close)

    def session(self, keyboard=True, **output):
        """A new sway; with keyboard, a virtual keyboard plugged in for good
        before any program starts. SDL 2.26 misses a key that arrives with a
        keyboard that has only just appeared, and crashes at start-up when
        the last keyboard has gone (it applies modifiers with no keymap), so
        each case that sends keys has a sway of its own with one keyboard
        that stays."""
        sway = Sway(self.folder, **output)
        self.addCleanup(sway.close)
        if keyboard:
            plugged = subprocess.Popen(as_user(["wtype", "-s", "3600000"]), env=sway.client_env())
            self.addCleanup(plugged.wait)
            self.addCleanup(plugged.kill)
        return sway

    def start(self, sway, **env):
        """Starts the program on sway and waits until its loop runs (the title
        shows a figure); returns the program and its window's tree node."""
        program = Program(self.folder, sway.client_env(SDL_VIDEODRIVER="wayland", **env))
        self.addCleanup(program.stop)

        def running():
            if program.process.poll() is not None:
                raise AssertionError("the program ended with %d\n%s"
                                     % (program.process.returncode, program.stderr()))
            return next((w for w in sway.windows()
                         if w.get("app_id") == APP_ID and FIGURE.match(w.get("name") or "")),
                        None)

        window = wait_for(running, 30, "no window with a figure for a title")
        return program, window

    def assertExitsWithZero(self, program):
        code = program.wait()
        self.assertIsNotNone(code, "the program did not end")
        self.assertEqual(code, 0, program.stderr())

    @staticmethod
    def rect(window):
        r = window["rect"]
        return r["x"], r["y"], r["width"], r["height"]

    def keep(self, image, name):
        """Saves a screenshot as NAME.png in $VELTMOOR_WAYLAND_SHOTS, if set."""
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            subprocess.run(["convert", "ppm:-", os.path.join(SHOTS, name + ".png")],
                           input=ppm(image), check=True)

    def test_opens_window(self):
        sway = self.session(keyboard=False)
        program, window = self.start(sway)
        # The desktop entry's id, so desktops pair the window with the entry.
        self.assertEqual(window["app_id"], APP_ID)
        self.assertEqual(self.rect(window)[2:], (1000, 400))
        self.keep(sway.screenshot(self.rect(window)), "sway-scale-1")
        sway.message("[app_id=io.github.veltmoor.Veltmoor] kill")
        self.assertExitsWithZero(program)

    def test_vsync(self):
        # On Wayland (EGL) the driver has swap control: either setting is
        # taken without a word, and the run ends by itself with its summary.
        sway = self.session(keyboard=False)
        for value in ("on", "off"):
            with self.subTest(vsync=value):
                program = Run(as_user([self.folder.program, "--vsync", value, "--frames", "120"]),
                              self.folder.app, sway.client_env(SDL_VIDEODRIVER="wayland"),
                              with_output=True)
                self.addCleanup(program.stop)
                self.assertEqual(program.wait(timeout=60), 0, program.stderr())
                output = program.stderr()
                self.assertNotIn("swap control", output)
                self.assertRegex(output, r"(?m)^120 frames in ")

    def test_info_and_position(self):
        # On a 2x output --info tells Wayland, the swap interval (EGL has
        # swap control), and a drawable of twice the window's size; a
        # position is not the program's to choose there: one line says so.
        sway = self.session(keyboard=False, width=2560, height=1600, scale=2)
        if abs(sway.output()["scale"] - 2) > 1e-6:
            self.skipTest("sway did not take the scale 2")
        program = Run(as_user([self.folder.program, "--info", "--position", "300,200",
                               "--frames", "120"]),
                      self.folder.app, sway.client_env(SDL_VIDEODRIVER="wayland"),
                      with_output=True)
        self.addCleanup(program.stop)
        self.assertEqual(program.wait(timeout=60), 0, program.stderr())
        lines = program.stderr().splitlines()
        self.assertIn("veltmoor: --position 300,200 is ignored: the window system (Wayland) "
                      "places windows itself", lines)
        self.assertIn("Display system: Wayland", lines)
        self.assertTrue(any(re.match(r"^Swap interval: \d+$", line) for line in lines), lines)
        self.assertIn("Window: 1000x400, drawable 2000x800 pixels", lines)
        self.assertRegex(lines[-1], r"^120 frames in ")

    def test_held_keys(self):
        """A short held key flies the camera the way the key says: the picture
        is closest to a headless render of that key held for some frames,
        clearly closer than to any render of the opposite key."""
        # 100 ms of a key gave 15 to 20 frames here; the renders go to 60
        # (writing them takes most of the time), short of the 90 frames of a
        # half turn, past which a turn one way looks like one the other way.
        references = References({key: (60, 1) for key in ("Left", "Right", "Up", "Down")})
        opposite = {"Left": "Right", "Right": "Left", "Up": "Down", "Down": "Up"}
        for key, other in opposite.items():
            with self.subTest(key=key):
                sway = self.session()
                program, window = self.start(sway)
                sway.hold_key(key, 100)
                time.sleep(0.2)
                shot = sway.screenshot(self.rect(window))
                self.keep(shot, "held-" + key)
                picture = small_gray(ppm(shot), "ppm")
                expected, held = references.closest(key, picture)
                wrong, _ = references.closest(other, picture)
                self.assertGreater(held, 1, "%s: the picture did not move" % key)
                # Seen: about 1 against 8 to 10.
                self.assertLess(expected, 0.5 * wrong, "%s: %.2f against %.2f for %s"
                                % (key, expected, wrong, other))
                sway.message("[app_id=io.github.veltmoor.Veltmoor] kill")
                self.assertExitsWithZero(program)

    def test_exit_routes(self):
        sway = self.session(keyboard=False)
        routes = {
            "closed by the compositor": lambda p: sway.message("[app_id=io.github.veltmoor.Veltmoor] kill"),
            "SIGTERM": lambda p: p.process.send_signal(signal.SIGTERM),
        }
        for name, close in routes.items():
            with self.subTest(route=name):
                program, _ = self.start(sway)
                close(program)
                self.assertExitsWithZero(program)
                wait_for(lambda: not sway.windows(), 10, "the window stayed")

    def test_lost_compositor(self):
        """The compositor ending under the program, killed or asked to end, is
        a lost display connection: one line says so and the exit code is 1,
        as Xlib gives on X11; a run with --frames prints no summary then."""
        for number, options in ((signal.SIGKILL, []), (signal.SIGTERM, ["--frames", "1000000"])):
            with self.subTest(compositor=number.name, options=options):
                sway = self.session(keyboard=False)
                program = Run(as_user([self.folder.program, *options]), self.folder.app,
                              sway.client_env(SDL_VIDEODRIVER="wayland"), with_output=True)
                self.addCleanup(program.stop)
                wait_for(lambda: any(FIGURE.match(w.get("name") or "") for w in sway.windows()),
                         30, lambda: "no window with a figure for a title\n" + program.stderr())
                sway.process.send_signal(number)
                code = program.wait(timeout=20)
                self.assertIsNotNone(code, "the program did not end")
                self.assertEqual(code, 1, program.stderr())
                lost = [line for line in program.stderr().splitlines() if "connection" in line]
                self.assertEqual(len(lost), 1, program.stderr())
                self.assertRegex(lost[0], r"^veltmoor: the Wayland display connection was lost")
                self.assertNotRegex(program.stderr(), r"(?m)frames in ")

    def test_scaled_output(self):
        """On a scaled output the drawable has the output's pixels, the first
        frame's viewport already covers all of it, and the picture on the
        screen is the whole scene at 2.5 : 1, not a corner of it."""
        self.assertTrue(os.path.exists(PROBE), "set VELTMOOR_FRAME_PROBE to the probe library")
        rest = References({"rest": (60, 3)})
        # Output sizes with room for the window at every scale.
        for scale, size in ((2, (2560, 1600)), (1.5, (1920, 1200))):
            with self.subTest(scale=scale):
                sway = self.session(keyboard=False, width=size[0], height=size[1], scale=scale)
                if abs(sway.output()["scale"] - scale) > 1e-6:
                    self.skipTest("sway did not take the scale %s" % scale)
                # The program's user writes here.
                result = os.path.join(sway.runtime, "first-frame")
                program, window = self.start(
                    sway, LD_PRELOAD=os.path.join(self.folder.app, os.path.basename(PROBE)),
                    VELTMOOR_FRAME_PROBE_OUT=result)
                self.assertEqual(self.rect(window)[2:], (1000, 400))
                with open(result) as out:
                    vw, vh, dw, dh, ww, wh = (int(n) for n in out.read().split())
                self.assertEqual((ww, wh), (1000, 400))
                self.assertEqual((dw, dh), (1000 * scale, 400 * scale))
                self.assertEqual((vw, vh), (dw, dh), "the first frame's viewport")
                self.assertEqual(vw / vh, 2.5)

                shot = sway.screenshot(self.rect(window))
                self.assertEqual((shot.width, shot.height), (1000 * scale, 400 * scale))
                if scale == 2:
                    self.keep(shot, "sway-scale-2")
                # A viewport of the window's size would leave the top half and
                # the right half of the buffer undrawn (black).
                for name, box in {"top half": (0, 0, shot.width, shot.height // 2),
                                  "right half": (shot.width // 2, 0, shot.width, shot.height)
                                  }.items():
                    pixels = shot.region(*box)
                    drawn = sum(1 for i in range(0, len(pixels), 3)
                                if pixels[i:i + 3] != b"\0\0\0")
                    self.assertGreater(drawn, len(pixels) // 3 // 2, name + " is not drawn")
                # The same picture as the unscaled one: nothing stretched.
                difference, _ = rest.closest("rest", small_gray(ppm(shot), "ppm"))
                self.assertLess(difference, 4, "unlike the scene at 1000 x 400")
                sway.message("[app_id=io.github.veltmoor.Veltmoor] kill")
                self.assertExitsWithZero(program)

    def test_no_compositor(self):
        """SDL_VIDEODRIVER=wayland and no compositor to reach: the start-up
        message, exit code 1, no crash; with a runtime folder that holds no
        socket, and with none at all."""
        empty = self.folder.runtime
        for name, runtime in {"empty runtime folder": empty, "no runtime folder": None}.items():
            with self.subTest(case=name):
                env = base_env(empty, SDL_VIDEODRIVER="wayland")
                if runtime is None:
                    del env["XDG_RUNTIME_DIR"]
                program = Program(self.folder, env)
                self.addCleanup(program.stop)
                code = program.wait(timeout=20)
                self.assertIsNotNone(code, "the program hangs")
                self.assertIn(NO_REGISTRATION, program.stderr())
                self.assertEqual(code, 1, program.stderr())

    def test_driver_choice(self):
        """With both an X display and a Wayland one, SDL 2.26 takes X unless
        SDL_VIDEODRIVER names the driver; with Wayland alone, Wayland."""
        sway = self.session(keyboard=False)
        xserver = XServer().__enter__()
        self.addCleanup(xserver.__exit__, None, None, None)
        x = XConnection(xserver.display)
        self.addCleanup(x.close)
        cases = (  # DISPLAY set, SDL_VIDEODRIVER, the driver SDL takes
            (True, None, "x11"), (True, "x11", "x11"), (True, "wayland", "wayland"),
            (False, None, "wayland"))
        for with_x, named, expected in cases:
            with self.subTest(DISPLAY=with_x, SDL_VIDEODRIVER=named):
                env = sway.client_env(**({"DISPLAY": xserver.display} if with_x else {}))
                if named:
                    env["SDL_VIDEODRIVER"] = named
                x.watch_maps()
                program = Program(self.folder, env)
                self.addCleanup(program.stop)
                if expected == "x11":
                    self.assertIsNotNone(x.next_mapped(timeout=20), "no window on X")
                    self.assertEqual(sway.windows(), [])
                else:
                    wait_for(lambda: sway.windows(), 20, "no window on Wayland")
                    self.assertIsNone(x.next_mapped(timeout=1), "a window on X too")
                program.process.send_signal(signal.SIGTERM)
                self.assertExitsWithZero(program)


if __name__ == "__main__":
    unittest.main()
