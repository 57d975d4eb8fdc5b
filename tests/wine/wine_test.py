#!/usr/bin/env python3
"""wine_test.py -- the Windows program (veltmoor.exe) under Wine, each case
on an X server of its own with a window manager (openbox): the window it
opens, the frame-rate title, the ways out, the camera keys, its first frames
beside the Linux program's, start-up on a display without OpenGL, a folder
without the images, --version and --help (also /? and -h) answered without a
window (on the standard output it was given, or in a box, with the text made
for one, when it has none), and --position with --info.

Environment: VELTMOOR_WINDOWS_BUILD (the Windows build folder, whose release
folder holds veltmoor.exe beside its images), WINEPREFIX (a prefix whose
server runs: wine_prefix.sh start), VELTMOOR_FRAME_MATCH (wine-frame-match,
which renders the Linux frames) and VELTMOOR_VERSION (the project's version).
Run one case: wine_test.py WineTest.test_exit_routes

What Wine does differently from a desktop, and the tests allow for: keys sent
to a window with xdotool's --window are synthetic and ignored, so the window
is focused and real keys are sent; Wine keeps a hidden "Default IME" window,
so windows are searched among the visible ones; a process ended by
wineserver -k reports 0, so every run has a timeout and each case checks
what the program did, not only its exit code.
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from xsession import Run, XConnection, XServer, geometry, screenshot  # noqa: E402


def release_exe():
    """veltmoor.exe in the release folder of the Windows build, or ""."""
    found = glob.glob(os.path.join(os.environ.get("VELTMOOR_WINDOWS_BUILD", ""),
                                   "veltmoor-*-windows-x64", "veltmoor.exe"))
    return found[0] if len(found) == 1 else ""


ICON_TOOL = os.environ.get("VELTMOOR_ICON_TOOL", "")
SOURCE = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EXE = release_exe()
FRAME_MATCH = os.environ.get("VELTMOOR_FRAME_MATCH", "")
FIGURE = re.compile(r"^\d+\.\d$")
# Wine's frame of an overlapped window: a 4-pixel sizing border and a
# 19-pixel caption (AdjustWindowRectEx gives -4, -23, +4, +4). With the
# outer rectangle at the top-left corner, the client area starts here.
CLIENT_ORIGIN = (4, 23)
# Frames the program may draw between its title's first figure (the end of
# frame 100) and the moment it is stopped for its picture: measured 0 here,
# more on a busy machine; the closest of the Linux frames 100 .. 140 counts.
FRAMES_LATE = 40


def changed_share(first, second):
    """The share of pixels with a channel changed by more than 8 of 255."""
    a, b = first.pixels, second.pixels
    changed = sum(1 for i in range(0, len(a), 3)
                  if abs(a[i] - b[i]) > 8 or abs(a[i + 1] - b[i + 1]) > 8
                  or abs(a[i + 2] - b[i + 2]) > 8)
    return changed / (len(a) // 3)


class WineProgram(Run):
    """One run of veltmoor.exe under Wine in a folder (or of the Wine command
    argv there); output() is all it and Wine printed."""

    def __init__(self, server, folder, debug="-all", argv=None):
        env = server.env(WINEDEBUG=debug, WINEDLLOVERRIDES="mscoree,mshtml=")
        super().__init__(["wine"] + (argv or [os.path.join(folder, "veltmoor.exe")]), folder, env,
                         with_output=True)

    output = Run.stderr


class WineTest(unittest.TestCase):

    def setUp(self):
        self.assertTrue(os.path.isfile(EXE), "set VELTMOOR_WINDOWS_BUILD to a Windows build with one release folder")
        self.assertTrue(os.environ.get("WINEPREFIX"), "set WINEPREFIX to a prepared prefix")
        self.work = tempfile.mkdtemp(prefix="veltmoor-wine-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def start_server(self, options=()):
        """An X server of the test's own with openbox on it: without a window
        manager every DestroyWindow under Wine waits two seconds."""
        self.server = XServer(options=options).__enter__()
        self.addCleanup(self.server.__exit__, None, None, None)
        self.x = XConnection(self.server.display)
        self.addCleanup(self.x.close)
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.server.env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(manager.wait)
        self.addCleanup(manager.terminate)
        deadline = time.monotonic() + 10
        while subprocess.run(["wmctrl", "-m"], env=self.server.env(), capture_output=True,
                             timeout=10).returncode != 0:
            self.assertLess(time.monotonic(), deadline, "openbox did not start")
            time.sleep(0.05)

    def start(self, folder=None, debug="-all"):
        """Starts the program (from its own folder unless given) on the
        server; returns it and its window, found among the visible windows
        of its process."""
        program = WineProgram(self.server, folder or os.path.dirname(EXE), debug)
        self.addCleanup(program.stop)
        return program, self.find_window(program, "the program's window")

    def find_window(self, program, what, name=None, timeout=30):
        """The first visible window of the program's process (with that name)."""
        deadline = time.monotonic() + timeout
        while True:
            query = ["--name", "^%s$" % name] if name else ["--pid", str(program.process.pid)]
            found = subprocess.run(["xdotool", "search", "--onlyvisible"] + query,
                                   env=self.server.env(), capture_output=True, timeout=10)
            windows = found.stdout.split()
            if windows:
                return int(windows[0])
            self.assertIsNone(program.process.poll(), "the program ended without " + what +
                              "\n" + program.output())
            self.assertLess(time.monotonic(), deadline, "no " + what + "\n" + program.output())
            time.sleep(0.02)

    def find_box(self, program, caption):
        """The program's message box with that caption, once Wine's trace
        (WINEDEBUG=+msgbox) holds its text."""
        box = self.find_window(program, "message box", name=caption)
        deadline = time.monotonic() + 10
        while "MSGBOX_OnInit" not in program.output():
            self.assertLess(time.monotonic(), deadline, "no trace of the box\n" + program.output())
            time.sleep(0.05)
        return box

    def wait_for_figure(self, window, timeout=30):
        """Waits, polling closely, until the title shows its first figure."""
        deadline = time.monotonic() + timeout
        while not FIGURE.match(self.x.name(window) or ""):
            self.assertLess(time.monotonic(), deadline, "the title never showed a figure")
            time.sleep(0.001)

    def press(self, window, keys):
        """Real key presses, after giving the window the focus."""
        self.server.run("xdotool", "windowfocus", "--sync", str(window))
        self.server.run("xdotool", "key", "--clearmodifiers", keys)

    def assertEndsWithZero(self, program):
        code = program.wait(timeout=20)
        self.assertIsNotNone(code, "the program did not end\n" + program.output())
        self.assertEqual(code, 0, program.output())

    def assertFirstFramesMatch(self, program, window, images):
        """Stops the program just after its title first shows a figure (the
        end of frame 100), takes its picture and finds it among the Linux
        program's frames drawn with the images of that folder."""
        self.wait_for_figure(window)
        os.kill(program.process.pid, signal.SIGSTOP)
        try:
            shot = os.path.join(self.work, "wine.png")
            self.server.run("import", "-window", str(window), "-depth", "8", "png24:" + shot)
        finally:
            os.kill(program.process.pid, signal.SIGCONT)
        match = subprocess.run([FRAME_MATCH, shot, images, "100", str(100 + FRAMES_LATE)],
                               capture_output=True, timeout=300)
        report = (match.stdout + match.stderr).decode()
        print(report, end="")
        self.assertEqual(match.returncode, 0, report)

    def test_opens_window(self):
        self.start_server()
        program, window = self.start()
        # Read at once: the first figure replaces it after 100 frames.
        self.assertEqual(self.x.name(window), "Veltmoor")
        self.assertEqual(geometry(self.server, window), CLIENT_ORIGIN + (1000, 400))
        self.wait_for_figure(window)
        self.press(window, "Escape")
        self.assertEndsWithZero(program)

    def test_exit_routes(self):
        routes = {
            "Escape": lambda w: self.press(w, "Escape"),
            "Alt+F4": lambda w: self.press(w, "alt+F4"),
            "window manager close": lambda w: self.server.run("wmctrl", "-i", "-c", str(w)),
        }
        self.start_server()
        for name, close in routes.items():
            with self.subTest(route=name):
                program, window = self.start()
                self.wait_for_figure(window)
                close(window)
                self.assertEndsWithZero(program)

    def test_keys_move_camera(self):
        # The camera polls GetAsyncKeyState. Without a key only the objects
        # move and most of the picture (star walls, floor) stays; a held
        # turn, flight or tilt key moves all of it.
        self.start_server()
        for key in ("Up", "Left", "z"):
            with self.subTest(key=key):
                program, window = self.start()
                self.wait_for_figure(window)
                self.server.run("xdotool", "windowfocus", "--sync", str(window))
                before = screenshot(self.server, window)
                time.sleep(0.5)
                idle = screenshot(self.server, window)
                self.server.run("xdotool", "keydown", key)
                time.sleep(0.5)
                self.server.run("xdotool", "keyup", key)
                moved = screenshot(self.server, window)
                still, flown = changed_share(before, idle), changed_share(idle, moved)
                report = "%s: %.3f of the picture changed idle, %.3f held" % (key, still, flown)
                print(report)
                # Measured: 0.001 idle (more while the rocket passes close),
                # 0.43 to 0.56 held (the black between the stars stays black).
                self.assertGreater(flown, max(0.2, 3 * still), report)
                self.press(window, "Escape")
                self.assertEndsWithZero(program)

    def test_first_frames_match_linux(self):
        self.assertTrue(os.access(FRAME_MATCH, os.X_OK), "set VELTMOOR_FRAME_MATCH")
        self.start_server()
        program, window = self.start()
        self.assertFirstFramesMatch(program, window, os.path.dirname(EXE))
        self.press(window, "Escape")
        self.assertEndsWithZero(program)

    def test_images_missing(self):
        # The program alone in a folder: the untextured scene, drawn as the
        # Linux program draws it without images.
        self.assertTrue(os.access(FRAME_MATCH, os.X_OK), "set VELTMOOR_FRAME_MATCH")
        folder = os.path.join(self.work, "alone")
        empty = os.path.join(self.work, "empty")
        os.makedirs(folder)
        os.makedirs(empty)
        shutil.copy(EXE, folder)
        self.start_server()
        program, window = self.start(folder)
        self.assertFirstFramesMatch(program, window, empty)
        self.press(window, "Escape")
        self.assertEndsWithZero(program)
        self.assertNotIn("Unhandled exception", program.output())

    def test_images_from_own_folder(self):
        # Started in a folder without images, the program takes them from its
        # own folder: its first frames are the textured ones.
        self.assertTrue(os.access(FRAME_MATCH, os.X_OK), "set VELTMOOR_FRAME_MATCH")
        elsewhere = os.path.join(self.work, "elsewhere")
        os.makedirs(elsewhere)
        self.start_server()
        program = WineProgram(self.server, elsewhere, argv=[EXE])
        self.addCleanup(program.stop)
        window = self.find_window(program, "the program's window")
        self.assertFirstFramesMatch(program, window, os.path.dirname(EXE))
        self.press(window, "Escape")
        self.assertEndsWithZero(program)

    def test_images_from_folders_of_any_name(self):
        # The release folder inside a Cyrillic and a CJK folder, outside the
        # ANSI code page, and the program started from a folder without
        # images: rocket.bmp and fire.bmp come from its own folder (an image
        # not read would get a line), and the line for the missing
        # stars.bmp names that folder as it is, after the directory of that
        # name in the working folder.
        os.mkdir(os.path.join(self.work, "stars.bmp"))
        self.start_server()
        env = self.server.env(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        for parent in ("Загрузки", "下载 フォルダ"):
            with self.subTest(folder=parent):
                release = os.path.join(self.work, parent, os.path.basename(os.path.dirname(EXE)))
                shutil.copytree(os.path.dirname(EXE), release)
                os.remove(os.path.join(release, "stars.bmp"))
                with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
                    code = subprocess.call(["wine", os.path.join(release, "veltmoor.exe"),
                                            "--frames", "30"], cwd=self.work, env=env,
                                           stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                           timeout=120)
                    err.seek(0)
                    errors = err.read().decode("utf-8", "replace")
                self.assertEqual(code, 0, errors)
                lines = [line for line in errors.splitlines() if line.startswith("veltmoor: ")]
                self.assertEqual(lines, ["veltmoor: no usable stars.bmp (working folder: a "
                                         "directory; Z:%s: not there); drawn without it"
                                         % release.replace("/", "\\")], errors)

    def test_command_line(self):
        # Started with a standard output (a pipe here, as from a script or a
        # redirecting prompt), the answer goes there, in text mode.
        version = os.environ.get("VELTMOOR_VERSION", "")
        self.assertTrue(version, "set VELTMOOR_VERSION")
        self.start_server()
        self.x.watch_maps()
        env = self.server.env(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        for argv, starts in ((["--version"], "veltmoor %s\r\nCopyright (c) 2026 " % version),
                             (["--help", "--version"], "Usage: veltmoor"),
                             (["/?"], "Usage: veltmoor"), (["-h"], "Usage: veltmoor")):
            with self.subTest(argv=argv):
                # Files, not pipes: Wine's own processes keep pipes open.
                with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
                    try:
                        code = subprocess.call(["wine", EXE] + argv, cwd=self.work, env=env,
                                               stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                               timeout=30)
                    except subprocess.TimeoutExpired:
                        self.fail("no answer within 30 s: the program started instead")
                    out.seek(0)
                    err.seek(0)
                    answer, errors = out.read().decode(), err.read().decode()
                self.assertEqual(code, 0, errors)
                self.assertTrue(answer.startswith(starts), answer)
                if argv != ["--version"]:
                    # The command prompt's answer is the full text, with
                    # Windows' own spelling and no Linux-only folder.
                    self.assertIn("\r\n  -h, /?, --help  print this text and exit\r\n", answer)
                    self.assertIn("from the working directory, else from\r\nits own folder.\r\n",
                                  answer)
                    self.assertNotIn("data folder", answer)
        time.sleep(0.5)
        self.assertEqual(self.x.windows_so_far()[1], [], "a window was opened")
        # Started with no standard output and no console (start.exe runs it
        # detached, as from the desktop): the answer in a box, then exit 0.
        program = WineProgram(self.server, os.path.dirname(EXE), debug="+msgbox",
                              argv=["start", "/wait", "veltmoor.exe", "--version"])
        self.addCleanup(program.stop)
        box = self.find_box(program, "Veltmoor")
        self.assertIn("veltmoor %s" % version, re.findall(r"MSGBOX_OnInit.*", program.output())[0])
        self.press(box, "Return")
        self.assertEqual(program.wait(timeout=20), 0, program.output())
        # --help in a box: the short text made for one (a proportional font
        # wraps each line), not the terminal's columns of options.
        program = WineProgram(self.server, os.path.dirname(EXE), debug="+msgbox",
                              argv=["start", "/wait", "veltmoor.exe", "/?"])
        self.addCleanup(program.stop)
        box = self.find_box(program, "Veltmoor")
        # Wine's trace cuts the text after some 250 characters.
        text = re.findall(r"MSGBOX_OnInit.*", program.output())[0]
        for words in ("Veltmoor shows GLU quadrics", "\\nLeft, Right: turn\\n", "Escape: quit",
                      "Run it from a command prompt"):
            self.assertIn(words, text)
        for words in ("Usage", "--size", "  "):
            self.assertNotIn(words, text)
        self.press(box, "Return")
        self.assertEqual(program.wait(timeout=20), 0, program.output())

    def test_position_and_info(self):
        # --position puts the window's outer corner there (openbox keeps a
        # place the program asks for); --info tells the system, the swap
        # interval and the outer size against the drawable's.
        self.start_server()
        program = WineProgram(self.server, os.path.dirname(EXE),
                              argv=[EXE, "--position", "200,150", "--info", "--seconds", "3"])
        self.addCleanup(program.stop)
        window = self.find_window(program, "the program's window")
        corner = geometry(self.server, window)[:2]
        self.assertEqual(program.wait(timeout=60), 0, program.output())
        lines = program.output().splitlines()
        self.assertEqual(corner, (200 + CLIENT_ORIGIN[0], 150 + CLIENT_ORIGIN[1]), lines)
        self.assertIn("Display system: Windows", lines)
        self.assertTrue(any(re.match(r"^Swap interval: \d+$", line) for line in lines), lines)
        # Wine's frame: 4 pixels each side and below, a 19-pixel caption.
        self.assertIn("Window: 1008x427, drawable 1000x400 pixels", lines)
        self.assertNotIn("--position", program.output())

    def test_failed_writes(self):
        # As on Linux, a write that fails exits with 1 and a line on standard
        # error. A reader that goes (--fps | head -1) kills the Linux program
        # by SIGPIPE; Windows has none, so the failed write ends the run.
        self.start_server()
        env = self.server.env(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        with open("/dev/full", "wb") as full, tempfile.TemporaryFile() as err:
            code = subprocess.call(["wine", EXE, "--version"], cwd=self.work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=full, stderr=err, timeout=60)
            err.seek(0)
            errors = err.read().decode()
        self.assertEqual(code, 1, errors)
        self.assertIn("veltmoor: the answer could not be written", errors)
        with tempfile.TemporaryFile() as err:
            process = subprocess.Popen(["wine", EXE, "--fps"], cwd=os.path.dirname(EXE), env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=err)
            self.addCleanup(process.kill)
            self.assertRegex(process.stdout.readline().decode(), r"^\d+\.\d\r?$")
            process.stdout.close()
            try:
                code = process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.fail("the run went on after its reader had gone")
            err.seek(0)
            errors = err.read().decode()
        self.assertEqual(code, 1, errors)
        self.assertIn("veltmoor: the run's output could not be written", errors)

    def test_release_zip(self):
        # The zip carries the licence with the program (the MIT notice goes
        # with every copy), its files dated the release date, and a
        # README.txt that Notepad shows without long lines.
        date = os.environ.get("VELTMOOR_RELEASE_DATE", "")
        self.assertTrue(date, "set VELTMOOR_RELEASE_DATE")
        folder = os.path.dirname(EXE)
        with zipfile.ZipFile(folder + ".zip") as release:
            names = {os.path.basename(info.filename): info for info in release.infolist()}
            self.assertEqual(sorted(names), sorted(["veltmoor.exe", "rocket.bmp", "fire.bmp",
                                                    "stars.bmp", "README.txt", "LICENSE.txt"]))
            for name, info in names.items():
                self.assertEqual("%04d-%02d-%02d" % info.date_time[:3], date, name)
            licence = release.read(names["LICENSE.txt"].filename).decode()
            readme = release.read(names["README.txt"].filename).decode()
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
            self.assertEqual(licence, f.read().replace("\n", "\r\n"))
        for number, line in enumerate(readme.split("\r\n"), 1):
            self.assertLessEqual(len(line), 79, "README.txt line %d" % number)
        # The folder's files carry the same date as the zip's (in UTC).
        for name in names:
            stamp = time.gmtime(os.path.getmtime(os.path.join(folder, name)))
            self.assertEqual(time.strftime("%Y-%m-%d %H:%M:%S", stamp), date + " 00:00:00", name)
        # The version information's copyright is the licence's line.
        copyright = [x for x in licence.split("\r\n") if x.startswith("Copyright ")][0]
        with open(EXE, "rb") as f:
            resources = f.read()
        key, value = ("LegalCopyright\0", copyright + "\0")
        self.assertRegex(resources, re.escape(key.encode("utf-16-le")) + b"(?:\0\0)?"
                         + re.escape(value.encode("utf-16-le")))

    def test_frames_summary(self):
        # --frames 300 ends the run by itself with exit 0 and one summary
        # line on the standard output it was given, as on Linux.
        self.start_server()
        env = self.server.env(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.call(["wine", EXE, "--frames", "300"], cwd=self.work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=120)
            out.seek(0)
            err.seek(0)
            lines, errors = out.read().decode().splitlines(), err.read().decode()
        self.assertEqual(code, 0, errors)
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], r"^300 frames in \d+\.\d{3} seconds: \d+\.\d frames per "
                                   r"second \(\d+\.\d{3} ms per frame\); 3 title readouts "
                                   r"\(all kept\) in passes per second: min \d+\.\d, median "
                                   r"\d+\.\d, max \d+\.\d; in milliseconds per pass: mean "
                                   r"\d+\.\d{3}, median \d+\.\d{3}\r?$")

    def test_class_icon(self):
        # The class takes the program's own icon from its resources: Wine's
        # X11 driver hands the window's icon on as _NET_WM_ICON, here the
        # generator's 32-pixel picture (the stock icon looks nothing like it).
        self.assertTrue(os.access(ICON_TOOL, os.X_OK), "set VELTMOOR_ICON_TOOL")
        self.start_server()
        program, window = self.start()
        icon = self.server.run("xprop", "-id", str(window), "-notype", "32c",
                               "_NET_WM_ICON").decode()
        values = [int(v) for v in re.findall(r"\d+", icon.split("=", 1)[1])]
        self.assertEqual(values[:2], [32, 32], icon[:200])
        png = os.path.join(self.work, "icon.png")
        subprocess.run([ICON_TOOL, "32", png], check=True)
        rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True,
                              capture_output=True).stdout
        got = values[2:2 + 32 * 32]
        # Channel by channel (Wine may premultiply or round transparent pixels).
        worst = 0
        for i, pixel in enumerate(got):
            a = rgba[4 * i + 3]
            if a < 16:
                continue
            mine = (rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], a)
            theirs = ((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255, pixel >> 24)
            worst = max(worst, max(abs(x - y) for x, y in zip(mine, theirs)))
        self.assertLessEqual(worst, 8, "the window's icon is not the program's")
        self.press(window, "Escape")
        self.assertEndsWithZero(program)

    def test_no_opengl(self):
        # No GLX on the display: the window can be made, a GL pixel format
        # not. The box's caption is its window's name; its text is in
        # Wine's message-box trace.
        self.start_server(options=["-extension", "GLX"])
        program = WineProgram(self.server, os.path.dirname(EXE), debug="+msgbox")
        self.addCleanup(program.stop)
        box = self.find_box(program, "Error")
        self.assertIsNone(program.wait(timeout=1), "the program did not wait for the box")
        self.press(box, "Return")
        code = program.wait(timeout=20)
        self.assertIsNotNone(code, "the program did not end after the box\n" + program.output())
        texts = re.findall(r"MSGBOX_OnInit.*", program.output())
        self.assertEqual(len(texts), 1, program.output())
        self.assertIn("Can't find an appropriate pixel format", texts[0])
        # A failed start-up exits with 1; every quit request with 0.
        self.assertEqual(code, 1, program.output())


if __name__ == "__main__":
    unittest.main()
