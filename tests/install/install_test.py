"""install_test.py -- Veltmoor installed with cmake --install, as a user gets
it: the layout, the desktop entry, the AppStream metainfo and the man page
as their validators see them, the launcher started from another folder and
the program started as the entry says, each showing the textured scene on an
X server of its own, the launcher's options, and its sentence when a library
is missing.

$VELTMOOR_BUILD is the build tree, $VELTMOOR_PREFIX the prefix to install to
(the test "tree" installs; the others use what it installed),
$VELTMOOR_VERSION the project's version.
Run one case: install_test.py InstallTest.test_tree
"""

import itertools
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

import layout  # noqa: E402
from started import Run, XConnection, XServer, is_textured, show  # noqa: E402

BUILD = os.environ.get("VELTMOOR_BUILD", "")
PREFIX = os.environ.get("VELTMOOR_PREFIX", "")
VERSION = os.environ.get("VELTMOOR_VERSION", "")
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DESKTOP_ENTRY = ("share", "applications", layout.APP_ID + ".desktop")
METAINFO = ("share", "metainfo", layout.APP_ID + ".metainfo.xml")


def installed(*parts):
    return os.path.join(PREFIX, *parts)


def desktop_entry():
    """The installed entry's [Desktop Entry] keys."""
    keys = {}
    with open(installed(*DESKTOP_ENTRY), encoding="utf-8") as entry:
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


def without_display():
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


class InstallTest(unittest.TestCase):

    def setUp(self):
        self.assertTrue(PREFIX and os.path.isabs(PREFIX), "set VELTMOOR_PREFIX")

    def test_tree(self):
        self.assertTrue(os.path.isdir(BUILD), "set VELTMOOR_BUILD to the build tree")
        shutil.rmtree(PREFIX, ignore_errors=True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", PREFIX], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        # Every file, and nothing else.
        self.assertEqual(layout.found(PREFIX), layout.files())
        for path in (("bin", "veltmoor"), ("libexec", "veltmoor", "veltmoor")):
            self.assertTrue(os.access(installed(*path), os.X_OK), "/".join(path))
        for image in layout.IMAGES:
            self.assertGreater(os.path.getsize(installed("share", "veltmoor", image)), 54, image)
        for size in layout.ICON_SIZES:
            icon = installed("share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                             "veltmoor.png")
            self.assertEqual(png_size(icon), (size, size))
        svg = ElementTree.parse(installed("share", "icons", "hicolor", "scalable", "apps",
                                          "veltmoor.svg")).getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(svg.get("viewBox"), "0 0 256 256")
        # The package's copyright file carries the licence's copyright line.
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as licence:
            line = [x for x in licence if x.startswith("Copyright")][0]
        with open(installed("share", "doc", "veltmoor", "copyright"), encoding="utf-8") as f:
            self.assertIn(line, f.read())

    def test_desktop_entry(self):
        entry = installed(*DESKTOP_ENTRY)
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
        # Desktops pair the window (X11 class veltmoor) with the entry.
        self.assertEqual(keys["StartupWMClass"], "veltmoor")
        # One story with the package's section (games) and the man section (6).
        self.assertEqual(keys["Categories"].split(";")[0], "Game")

    def test_metainfo(self):
        metainfo = installed(*METAINFO)
        check = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertNotRegex(check.stdout, r"(?m)^[EW]:", "errors or warnings")
        component = ElementTree.parse(metainfo).getroot()
        # Software centres join the component to the desktop entry by its id.
        self.assertEqual(component.findtext("id"), layout.APP_ID)
        self.assertEqual(component.findtext("launchable"), DESKTOP_ENTRY[-1])
        self.assertEqual(component.find("releases/release").get("version"), VERSION)
        self.assertIsNotNone(component.find("content_rating"))
        shots = [image.text for image in component.iter("image")]
        self.assertTrue(shots)
        # The default shows the running view, not the first frame.
        default = component.find("screenshots/screenshot[@type='default']/image").text
        self.assertEqual(default.rsplit("/", 1)[1], "start-90.png")
        for url in shots:
            name = url.rsplit("/", 1)[1]
            self.assertTrue(os.path.isfile(os.path.join(SOURCE, "docs", "images", name)), url)

    def test_man_page(self):
        page = installed("share", "man", "man6", "veltmoor.6.gz")
        check = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                               env=dict(without_display(), MANWIDTH="80", MAN_KEEP_FORMATTING="",
                                        LC_ALL="C.UTF-8"))
        self.assertEqual(check.returncode, 0, check.stderr)
        self.assertEqual(check.stderr, "", "warnings")
        self.assertRegex(check.stdout, r"^VELTMOOR\(6\)")
        self.assertIn("Veltmoor " + VERSION, check.stdout)
        # FILES names the paths below the prefix, not the one configured
        # (this tree was installed to another).
        self.assertIn("PREFIX/bin/veltmoor", check.stdout)
        self.assertNotIn("/usr/local/bin", check.stdout)
        for option in ("--info", "--fullscreen", "--size", "--vsync", "--frames", "--seconds",
                       "--fps", "F11"):
            self.assertIn(option, check.stdout)

    def test_launcher_options(self):
        """--help and --version reach the program through the launcher, from
        any folder, with no display: an answer and no window."""
        answers = {"--version": "veltmoor %s\n" % VERSION, "--help": "Usage: veltmoor"}
        # The launcher's own checks (a Wayland session's plugin note among
        # them) must leave the arguments as they were given.
        sessions = {"no display": without_display(),
                    "Wayland named": dict(without_display(), SDL_VIDEODRIVER="wayland")}
        for (option, answer), (session, env) in itertools.product(answers.items(),
                                                                  sessions.items()):
            with self.subTest(option=option, session=session):
                done = subprocess.run([installed("bin", "veltmoor"), option], cwd="/", env=env,
                                      capture_output=True, text=True, timeout=30)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.startswith(answer), done.stdout)
                if session == "no display":
                    self.assertEqual(done.stderr, "")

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
                self.assertTrue(is_textured(show(self, argv, cwd)), "the star walls are untextured")
        # The program itself started in another folder finds the images in
        # the installed data folder; a copy of it alone in a folder (no data
        # folder beside it) draws flat walls, which the check sees.
        program = installed("libexec", "veltmoor", "veltmoor")
        self.assertTrue(is_textured(show(self, [program], elsewhere)),
                        "the program did not find the installed images")
        alone = os.path.join(elsewhere, "alone")
        os.makedirs(alone)
        shutil.copy(program, alone)
        self.assertFalse(is_textured(show(self, [os.path.join(alone, "veltmoor")], elsewhere)))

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
        done = subprocess.run([launcher], cwd="/", env=without_display(), capture_output=True,
                              text=True, timeout=30)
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

    def test_dialog_shows_whole_sentence(self):
        """xmessage shows each line only as far as its widest window: the
        launcher hands it the sentence wrapped, all of it. A recording
        xmessage takes the real one's place to see what it is given."""
        if shutil.which("zenity") or shutil.which("kdialog"):
            self.skipTest("another dialog tool comes first")
        launcher = self.broken_copy()
        tools = tempfile.mkdtemp(prefix="veltmoor-tools-")
        self.addCleanup(shutil.rmtree, tools)
        with open(os.path.join(tools, "xmessage"), "w") as fake:
            fake.write('#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/args"\ncat > "%s/text"\n'
                       % (tools, tools))
        os.chmod(os.path.join(tools, "xmessage"), 0o755)
        env = dict(without_display(), DISPLAY=":0", PATH=tools + ":/usr/bin:/bin")
        done = subprocess.run([launcher], cwd="/", env=env, capture_output=True, text=True,
                              timeout=30)
        self.assertEqual(done.returncode, 127, done.stderr)
        with open(os.path.join(tools, "args")) as f:
            self.assertEqual(f.read().split(), ["-title", "Veltmoor", "-center", "-file", "-"])
        with open(os.path.join(tools, "text")) as f:
            lines = f.read().splitlines()
        self.assertEqual(" ".join(line.strip() for line in lines), done.stderr.strip())
        self.assertGreater(len(lines), 1)
        self.assertLessEqual(max(len(line) for line in lines), 80, lines)


if __name__ == "__main__":
    unittest.main()
