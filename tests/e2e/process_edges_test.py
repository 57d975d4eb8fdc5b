#!/usr/bin/env python3
"""process_edges_test.py -- the real program at the edges of its process,
each case on an X server of its own: standard descriptors closed at start, a
SIGINT or SIGTERM in the first milliseconds, a display socket left behind by
a server that is gone, writes of the answer or of the run's output that fail,
and a run with a limit cut short by a signal.

The program is taken from $VELTMOOR and started in its own folder.
Run one case: process_edges_test.py ProcessEdgesTest.test_closed_standard_streams
"""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from xsession import XServer, XTestCase  # noqa: E402

PROGRAM = os.environ.get("VELTMOOR", "")
NO_DISPLAY = "No display: neither an X11 nor a Wayland display can be reached."
SUMMARY = re.compile(r"^(cut short by (SIGINT|SIGTERM): )?(\d+) frames in ")
FIGURE = re.compile(r"^\d+\.\d$")


class ProcessEdgesTest(XTestCase):

    def setUp(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), "set VELTMOOR to the built program")
        super().setUp()

    def folder_without_images(self):
        """A folder with a copy of the program and no images."""
        folder = tempfile.mkdtemp(prefix="veltmoor-no-images-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy(PROGRAM, folder)
        return os.path.join(folder, os.path.basename(PROGRAM))

    def through_shell(self, program, redirections, options, env=None, timeout=60):
        """Runs the program through sh with these redirections applied (">&-"
        closes standard output); its exit code, or None when it has not ended
        within the timeout (it is killed then), and what it wrote on the
        standard output and error that were left open."""
        process = subprocess.Popen(
            ["sh", "-c", 'exec "$0" "$@" ' + redirections, program, *options],
            cwd=os.path.dirname(program), env=env or self.server.env(), stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        try:
            out, err = process.communicate(timeout=timeout)
            return process.returncode, out, err
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            out, err = process.communicate()
            return None, out, err

    def test_closed_standard_streams(self):
        # A descriptor closed at start is not taken by the display connection,
        # so the program's lines (the summary, --vsync's notice, an image's
        # line) never go into it: each run ends by itself with 0.
        no_images = self.folder_without_images()
        cases = [
            ("standard output", PROGRAM, ">&-", ["--frames", "300"]),
            ("standard error, --vsync", PROGRAM, "2>&-", ["--vsync", "on", "--frames", "300"]),
            ("standard error, missing images", no_images, "2>&-", ["--frames", "300"]),
            ("all three", PROGRAM, "<&- >&- 2>&-", ["--fps", "--frames", "300"]),
        ]
        for name, program, redirections, options in cases:
            with self.subTest(closed=name):
                code, out, _ = self.through_shell(program, redirections, options)
                self.assertIsNotNone(code, "the program hangs")
                self.assertEqual(code, 0)
                if ">&-" not in redirections:
                    self.assertRegex(out, r"(?m)^300 frames in ")

    def test_signal_at_start(self):
        # On a display without OpenGL start-up ends in a box. A SIGINT or
        # SIGTERM at any moment of it ends the program: before main() by the
        # signal itself, later with start-up's exit code 1 and no box left.
        server = XServer(options=["-extension", "GLX"]).__enter__()
        self.addCleanup(server.__exit__, None, None, None)
        for number in (signal.SIGTERM, signal.SIGINT):
            for delay in range(0, 42, 3):
                with self.subTest(signal=number.name, ms=delay):
                    process = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM),
                                               env=server.env(), stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL, start_new_session=True)
                    time.sleep(delay / 1000)
                    process.send_signal(number)
                    try:
                        code = process.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        os.killpg(process.pid, signal.SIGKILL)
                        process.wait()
                        code = None
                    self.assertIsNotNone(code, "the signal was lost: the program went on")
                    self.assertIn(code, (1, -number))
        children = server.run("xwininfo", "-root", "-children").decode()
        self.assertRegex(children, r"\b0 children", "a box remains")

    def stale_socket(self, path):
        """Leaves a socket file at path with no server behind it."""
        left = socket.socket(socket.AF_UNIX)
        left.bind(path)
        left.close()
        self.addCleanup(os.unlink, path)

    def test_stale_display_socket(self):
        # A socket file whose server is gone is no display: the line says so,
        # as for a display with no socket at all.
        runtime = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, runtime)
        number = next(n for n in range(900, 1000)
                      if not os.path.exists("/tmp/.X11-unix/X%d" % n))
        self.stale_socket("/tmp/.X11-unix/X%d" % number)
        self.stale_socket(os.path.join(runtime, "wayland-stale"))
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR")}
        base["XDG_RUNTIME_DIR"] = runtime
        for name, extra in (("X11", {"DISPLAY": ":%d" % number}),
                            ("Wayland", {"WAYLAND_DISPLAY": "wayland-stale"})):
            with self.subTest(socket=name):
                code, _, err = self.through_shell(PROGRAM, "", [], env=dict(base, **extra),
                                                  timeout=20)
                self.assertIsNotNone(code, "the program hangs")
                self.assertEqual(err.splitlines()[0], NO_DISPLAY)
                self.assertEqual(code, 1)

    def test_failed_writes(self):
        # A write that fails ends the program with 1 and a line on standard
        # error; a run's output that fails ends the run at once.
        answer = "veltmoor: the answer could not be written: No space left on device"
        output = "veltmoor: the run's output could not be written: No space left on device"
        cases = [
            (["--version"], ">/dev/full", answer),
            (["--help"], ">/dev/full", answer),
            (["--version"], ">/dev/full 2>/dev/full", ""),
            (["--frames", "50"], ">/dev/full", output),
            (["--fps", "--frames", "10000000"], ">/dev/full", output),
            (["--info", "--frames", "10000000"], ">/dev/full", output),
        ]
        for options, redirections, line in cases:
            with self.subTest(options=options, to=redirections):
                code, _, err = self.through_shell(PROGRAM, redirections, options)
                self.assertIsNotNone(code, "the run went on after its output failed")
                self.assertEqual(code, 1, err)
                self.assertEqual(err.splitlines(), [line] if line else [])
        # A reader that goes (--fps | head -1): the next write ends the run
        # by SIGPIPE, as for any program in a pipe.
        process = subprocess.Popen([PROGRAM, "--fps"], cwd=os.path.dirname(PROGRAM),
                                   env=self.server.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(process.kill)
        self.assertRegex(process.stdout.readline().decode(), r"^\d+\.\d$")
        process.stdout.close()
        self.assertEqual(process.wait(timeout=30), -signal.SIGPIPE)

    def start_running(self, options, out, ignore=()):
        """Starts the program with options, its standard output to out and
        the signals in ignore ignored as it starts, and waits until its loop
        runs (the title shows a figure)."""
        self.x.watch_maps()

        def ignoring():
            for number in ignore:
                signal.signal(number, signal.SIG_IGN)

        process = subprocess.Popen([PROGRAM, *options], cwd=os.path.dirname(PROGRAM),
                                   env=self.server.env(), stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.DEVNULL, preexec_fn=ignoring)
        self.addCleanup(process.kill)
        mapped = self.x.next_mapped(timeout=20)
        self.assertIsNotNone(mapped, "no window appeared")
        deadline = time.monotonic() + 20
        while not FIGURE.match(self.x.name(mapped[0]) or ""):
            self.assertLess(time.monotonic(), deadline, "the loop never ran")
            time.sleep(0.05)
        return process

    def test_cut_short(self):
        # A signal before the limit: the summary of what was drawn, marked,
        # and the exit code a shell gives a program the signal ended.
        for options in (["--frames", "10000000"], ["--seconds", "600"]):
            for number, code in ((signal.SIGTERM, 143), (signal.SIGINT, 130)):
                with self.subTest(options=options, signal=number.name):
                    out = tempfile.TemporaryFile()
                    self.addCleanup(out.close)
                    process = self.start_running(options, out)
                    process.send_signal(number)
                    self.assertEqual(process.wait(timeout=20), code)
                    out.seek(0)
                    lines = out.read().decode().splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    found = SUMMARY.match(lines[0])
                    self.assertIsNotNone(found, lines[0])
                    self.assertEqual(found.group(2), number.name)
        # A signal ignored by whoever started the program (a shell does that to
        # SIGINT for a job in the background) stays ignored.
        with tempfile.TemporaryFile() as out:
            process = self.start_running(["--frames", "10000000"], out, ignore=[signal.SIGINT])
            process.send_signal(signal.SIGINT)
            with self.assertRaises(subprocess.TimeoutExpired, msg="SIGINT ended the run"):
                process.wait(timeout=2)
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=20), 143)


if __name__ == "__main__":
    unittest.main()
