#!/usr/bin/env python3
"""install_test.py -- Veltmoor installed with cmake --install, as a user gets
it: the layout, the desktop entry, the launcher started from another folder
and the program started as the entry says, each showing the textured scene on
an X server of its own, and the launcher's sentence when a library is missing.

$VELTMOOR_BUILD is the build tree, $VELTMOOR_PREFIX the prefix to install to
(the test "tree" installs; the others use what it installed).
Run one case: install_test.py InstallTest.test_tree
"""

import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from xsession import XConnection, XServer, screenshot

BUILD = os.environ.get("VELTMOOR_BUILD", "")
PREFIX = os.environ.get("VELTMOOR_PREFIX", "")
IMAGES = ("rocket.bmp", "fire.bmp", "stars.bmp")
ICON_SIZES = (48, 128, 256)
FIGURE = re.compile(r"^\d+\.\d$")
# The sky above the horizon in the first frames: star box walls only.
SKY = (0, 0, 600, 120)


def installed(*parts):
    return os.path.join(PREFIX, *parts)


def desktop_entry():
    """The installed entry's [Desktop Entry] keys."""
    keys = {}
    with open(installed("share", "applications", "veltmoor.desktop"), encoding="utf-8") as entry:
        for line in entry:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                keys[key] = value
    return keys


def unescape(value):
    """A desktop entry string value as text."""
    return re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(
        m.group(1), m.group(1)), value)


def exec_argv(value):
    """The argument vector of an Exec value (string escapes, then quoting)."""
    return shlex.split(unescape(value).replace("%%", "%"))


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG"
    return struct.unpack(">II", header[16:24])


def is_textured(image):
    """True when the sky shows the star texture, not one flat colour: an
    untextured wall is the single colour it was drawn with."""
    pixels = image.region(*SKY)
    counts = {}
    for i in range(0, len(pixels), 3):
        colour = pixels[i:i + 3]
        counts[colour] = counts.get(colour, 0) + 1
    commonest = max(counts.values()) / (len(pixels) // 3)
    return len(counts) > 100 and commonest < 0.5


class Run:
    """One run on a server: argv started in a folder, standard error kept."""

    def __init__(self, server, argv, cwd, env=None):
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.errors,
                                        env=env if env is not None else server.env())

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read().decode("utf-8", "replace")

    def wait(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.errors.close()


class InstallTest(unittest.TestCase):

    def setUp(self):
        self.assertTrue(PREFIX and os.path.isabs(PREFIX), "set VELTMOOR_PREFIX")

    def test_tree(self):
        self.assertTrue(os.path.isdir(BUILD), "set VELTMOOR_BUILD to the build tree")
        shutil.rmtree(PREFIX, ignore_errors=True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", PREFIX], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        for path in (("bin", "veltmoor"), ("libexec", "veltmoor", "veltmoor")):
            self.assertTrue(os.access(installed(*path), os.X_OK), "/".join(path))
        for image in IMAGES:
            self.assertGreater(os.path.getsize(installed("share", "veltmoor", image)), 54, image)
        for size in ICON_SIZES:
            icon = installed("share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                             "veltmoor.png")
            self.assertEqual(png_size(icon), (size, size))
        self.assertTrue(os.path.isfile(installed("share", "applications", "veltmoor.desktop")))

    def test_desktop_entry(self):
        entry = installed("share", "applications", "veltmoor.desktop")
        check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(check.stdout + check.stderr, "", "warnings or hints")
        keys = desktop_entry()
        # The launcher, with no options, and the images' folder to start in.
        self.assertEqual(exec_argv(keys["Exec"]), [installed("bin", "veltmoor")])
        self.assertEqual(os.path.realpath(unescape(keys["Path"])),
                         os.path.realpath(installed("share", "veltmoor")))
        self.assertEqual(keys["Icon"], "veltmoor")
        self.assertEqual(keys["Type"], "Application")
        self.assertEqual(keys["Terminal"], "false")

    def show(self, argv, cwd):
        """Starts argv in cwd on a server of its own; once the loop runs, a
        screenshot of the window. Escape then ends it with code 0."""
        server = XServer().__enter__()
        self.addCleanup(server.__exit__, None, None, None)
        x = XConnection(server.display)
        self.addCleanup(x.close)
        x.watch_maps()
        run = Run(server, argv, cwd)
        self.addCleanup(run.stop)
        mapped = x.next_mapped(timeout=20)
        self.assertIsNotNone(mapped, "no window appeared\n" + run.stderr())
        window, _ = mapped
        deadline = time.monotonic() + 20
        while not FIGURE.match(x.name(window) or ""):
            self.assertLess(time.monotonic(), deadline, "the loop never ran\n" + run.stderr())
            time.sleep(0.05)
        shot = screenshot(server, window)
        server.run("xdotool", "key", "Escape")
        self.assertEqual(run.wait(timeout=15), 0, run.stderr())
        return shot

    def test_starts_textured(self):
        elsewhere = tempfile.mkdtemp(prefix="veltmoor-elsewhere-")
        self.addCleanup(shutil.rmtree, elsewhere)
        keys = desktop_entry()
        starts = {
            "launcher typed in another folder": ([installed("bin", "veltmoor")], elsewhere),
            "desktop entry": (exec_argv(keys["Exec"]), unescape(keys["Path"])),
        }
        for name, (argv, cwd) in starts.items():
            with self.subTest(start=name):
                self.assertTrue(is_textured(self.show(argv, cwd)), "the star walls are untextured")
        # The program itself started away from its images draws flat walls:
        # the check above sees the difference.
        program = installed("libexec", "veltmoor", "veltmoor")
        self.assertFalse(is_textured(self.show([program], elsewhere)))

    def broken_copy(self):
        """A copy of the installed tree whose program needs an SDL library
        that no system has, as if SDL were not installed."""
        copy = os.path.join(tempfile.mkdtemp(prefix="veltmoor-broken-"), "prefix")
        self.addCleanup(shutil.rmtree, os.path.dirname(copy))
        shutil.copytree(PREFIX, copy, symlinks=True)
        program = os.path.join(copy, "libexec", "veltmoor", "veltmoor")
        with open(program, "rb") as f:
            body = f.read()
        self.assertIn(b"libSDL2-2.0.so.0", body)
        with open(program, "wb") as f:
            f.write(body.replace(b"libSDL2-2.0.so.0", b"libSDL2-2.0.so.9"))
        return os.path.join(copy, "bin", "veltmoor")

    def test_missing_library(self):
        launcher = self.broken_copy()
        sentence = ("Veltmoor cannot start: the library libSDL2-2.0.so.9 is missing. Install the"
                    " Debian package libsdl2-2.0-0 (as root: apt-get install libsdl2-2.0-0).")
        # In a terminal with no display: the sentence on standard error.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run([launcher], cwd="/", env=env, capture_output=True, text=True,
                              timeout=30)
        self.assertEqual(done.returncode, 127)
        self.assertEqual(done.stderr, sentence + "\n")
        # From a menu (standard error read by nobody) on a display: also a
        # dialog, which the launcher waits for; ending the session ends it.
        if not shutil.which("xmessage"):
            self.skipTest("no dialog tool")
        server = XServer().__enter__()
        self.addCleanup(server.__exit__, None, None, None)
        x = XConnection(server.display)
        try:
            x.watch_maps()
            run = Run(server, [launcher], "/")
            self.addCleanup(run.stop)
            mapped = x.next_mapped(timeout=20)
        finally:
            x.close()  # before the server goes: Xlib ends a process that loses it
        self.assertIsNotNone(mapped, "no dialog appeared\n" + run.stderr())
        self.assertIn(sentence, run.stderr())
        server.__exit__(None, None, None)
        self.assertEqual(run.wait(timeout=20), 127)


if __name__ == "__main__":
    unittest.main()
