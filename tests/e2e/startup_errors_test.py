#!/usr/bin/env python3
"""startup_errors_test.py -- the real program where it cannot start, each
case on an X server of its own: no OpenGL on the display, no pixel format
that fits, a video driver named that is not there. Each shows its message in
a box on the display and on standard error, waits for the box to be closed
and exits with 1. A SIGINT or SIGTERM while a box is up dismisses it: the
box goes, no process of the program's stays behind, and the exit code is 1;
processes the program inherited (a window manager, sleeps) are not touched.

The program is taken from $VELTMOOR and started in its own folder.
Run one case: startup_errors_test.py StartupErrorTest.test_no_opengl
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

from program_test import PROGRAM, Program
from xsession import Run, XConnection, XServer

NO_PIXEL_FORMAT = "Error: Can't find an appropriate pixel format"
NO_REGISTRATION = "Error: Unable to register the window class"
NO_UNREGISTRATION = "Error: Unable to unregister window class"


class StartupErrorTest(unittest.TestCase):

    def start_on(self, server, own_group=False, **env):
        """Starts the program on a server of the test's own, watching for the
        windows it maps."""
        self.open_server(server)
        program = Program(server, env=server.env(**env), own_group=own_group)
        self.addCleanup(program.stop)
        return program

    def open_server(self, server):
        """Starts a server of the test's own and watches for the windows mapped
        on it."""
        self.assertTrue(os.access(PROGRAM, os.X_OK), "set VELTMOOR to the built program")
        self.server = server
        server.__enter__()
        self.addCleanup(server.__exit__, None, None, None)
        self.x = XConnection(server.display)
        self.addCleanup(self.x.close)
        self.x.watch_maps()

    def title(self, window):
        """The window's title as a window manager reads it (SDL's boxes name
        themselves with _NET_WM_NAME), waiting a moment for it to be set."""
        deadline = time.monotonic() + 5
        while True:
            found = re.search(r'= "(.*)"', self.server.run(
                "xprop", "-id", str(window), "_NET_WM_NAME", "WM_NAME").decode())
            if found or time.monotonic() > deadline:
                return found.group(1) if found else None
            time.sleep(0.05)

    def close_boxes(self, program, texts):
        """Waits for one box per text, each titled "Error" with its text on
        standard error by the time it is up, and closes it as a user would."""
        for text in texts:
            mapped = self.x.next_mapped(timeout=20)
            self.assertIsNotNone(mapped, "no message box for " + text + "\n" + program.stderr())
            window, _ = mapped
            self.assertEqual(self.title(window), "Error")
            self.assertIn(text, program.stderr())
            self.x.request_close(window)

    def assertFailsWith(self, program, texts):
        self.close_boxes(program, texts)
        code = program.wait(timeout=20)
        self.assertIsNotNone(code, "the program did not end after its boxes were closed")
        self.assertEqual(code, 1, program.stderr())
        lines = [line for line in program.stderr().splitlines() if line.startswith("Error")]
        self.assertEqual(lines, texts)

    def test_no_opengl(self):
        # An X server without GLX: the window could be made, a GL one not.
        program = self.start_on(XServer(options=["-extension", "GLX"]))
        self.assertFailsWith(program, [NO_PIXEL_FORMAT])

    def test_no_fitting_pixel_format(self):
        # An 8-bit palette screen has no 32-bit RGBA visual.
        program = self.start_on(XServer(screen="1024x768x8"))
        self.assertFailsWith(program, [NO_PIXEL_FORMAT])

    def test_named_video_driver_not_there(self):
        # SDL_VIDEODRIVER=wayland with no compositor running: SDL cannot
        # start; the boxes still show on the X display.
        program = self.start_on(XServer(), SDL_VIDEODRIVER="wayland",
                                XDG_RUNTIME_DIR=os.environ.get("TMPDIR", "/tmp"),
                                WAYLAND_DISPLAY="veltmoor-test-no-such-compositor")
        # A failed registration also fails the unregistration at teardown.
        self.assertFailsWith(program, [NO_REGISTRATION, NO_UNREGISTRATION])

    def windows_left(self):
        """How many windows the server's root still has."""
        found = re.search(r"(\d+) child", self.server.run("xwininfo", "-root", "-children").decode())
        return int(found.group(1)) if found else 0

    def test_signal_while_a_box_is_up(self):
        # The pixel-format box of a server without GLX, drawn by a process of
        # its own that must go with the program.
        targets = {
            "process": lambda process, number: process.send_signal(number),
            "group": lambda process, number: os.killpg(process.pid, number),
        }
        # A signal that can be caught dismisses the box: the run's own exit
        # code. SIGKILL cannot be caught; the box's process still goes with us.
        cases = [(number, target, 1) for number in (signal.SIGTERM, signal.SIGINT)
                 for target in targets] + [(signal.SIGKILL, "process", -signal.SIGKILL)]
        for number, target, expected in cases:
            with self.subTest(signal=number.name, to=target):
                program = self.start_on(XServer(options=["-extension", "GLX"]), own_group=True)
                mapped = self.x.next_mapped(timeout=20)
                self.assertIsNotNone(mapped, "no message box\n" + program.stderr())
                self.assertIn(NO_PIXEL_FORMAT, program.stderr())
                targets[target](program.process, number)
                code = program.wait(timeout=10)
                self.assertIsNotNone(code, "the program did not end while its box was up")
                self.assertEqual(code, expected, program.stderr())
                deadline = time.monotonic() + 5
                while True:
                    try:
                        os.killpg(program.process.pid, 0)
                    except ProcessLookupError:
                        break
                    self.assertLess(time.monotonic(), deadline, "a process of ours remains")
                    time.sleep(0.05)
                self.assertEqual(self.windows_left(), 0, "a window remains")
                self.doCleanups()

    def box_windows(self):
        """The viewable windows named "Error", also inside a window manager's
        frame."""
        tree = self.server.run("xwininfo", "-root", "-tree").decode()
        boxes = []
        for window in re.findall(r'(0x[0-9a-f]+) "Error"', tree):
            done = subprocess.run(["xwininfo", "-id", window], env=self.server.env(),
                                  capture_output=True, text=True, timeout=30)
            if "IsViewable" in done.stdout:
                boxes.append(window)
        return boxes

    def test_signal_while_a_box_is_up_ends_only_the_box(self):
        # Children the program inherits, started by the shell that then execs
        # it: a window manager and sleeps, more than 60 of them in one case.
        # The signal goes to the program alone; they must all outlive it.
        cases = [("window manager and 3 sleeps", signal.SIGTERM, 3),
                 ("window manager and 64 sleeps", signal.SIGINT, 64)]
        for name, number, sleeps in cases:
            with self.subTest(name, signal=number.name):
                folder = tempfile.mkdtemp(prefix="veltmoor-inherited-")
                self.addCleanup(shutil.rmtree, folder, True)
                pids_file = os.path.join(folder, "pids")
                # The window manager runs before the exec, so the box is framed.
                script = ('openbox --sm-disable >/dev/null 2>&1 & echo $! >> "$1"; i=0; '
                          'while [ $i -lt %d ]; do sleep 600 & echo $! >> "$1"; i=$((i+1)); done; '
                          'until xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; '
                          'do sleep 0.05; done; exec "$0"' % sleeps)
                self.open_server(XServer(options=["-extension", "GLX"]))
                program = Run(["sh", "-c", script, PROGRAM, pids_file], os.path.dirname(PROGRAM),
                              self.server.env(), process_group=0)
                self.addCleanup(program.stop)
                deadline = time.monotonic() + 20
                inherited = []
                while len(inherited) < sleeps + 1 or not self.box_windows():
                    if os.path.exists(pids_file):
                        with open(pids_file) as f:
                            inherited = [int(line) for line in f.read().split()]
                    self.assertLess(time.monotonic(), deadline, "no message box\n" + program.stderr())
                    time.sleep(0.05)
                self.addCleanup(self.end_all, inherited)
                self.assertEqual(len(inherited), sleeps + 1)
                self.assertIn(NO_PIXEL_FORMAT, program.stderr())

                program.process.send_signal(number)
                code = program.wait(timeout=10)
                self.assertIsNotNone(code, "the program did not end while its box was up")
                self.assertEqual(code, 1, program.stderr())
                for pid in inherited:
                    self.assertTrue(self.alive(pid), "inherited child %d was ended" % pid)
                # Nothing of the run is left but what it inherited.
                deadline = time.monotonic() + 5
                while self.box_windows() or set(self.group(program.process.pid)) - set(inherited):
                    self.assertLess(time.monotonic(), deadline, "the box or a process remains: %s"
                                    % (set(self.group(program.process.pid)) - set(inherited)))
                    time.sleep(0.05)
                self.doCleanups()

    @staticmethod
    def alive(pid):
        """True when pid runs (not a zombie)."""
        try:
            with open("/proc/%d/stat" % pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] != "Z"
        except OSError:
            return False

    @staticmethod
    def group(leader):
        """The live processes of a process group."""
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open("/proc/%s/stat" % entry) as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                if fields[0] != "Z" and int(fields[2]) == leader:
                    found.append(int(entry))
        return found

    @staticmethod
    def end_all(pids):
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


if __name__ == "__main__":
    unittest.main()
