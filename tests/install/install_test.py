"""install_test.py -- Veltmoor installed with cmake --install, as a user gets
it: the layout, the desktop entry, the AppStream metainfo and the man page
as their validators see them, the launcher started from another folder and
the program started as the entry says, each showing the textured scene on an
X server of its own, the launcher's options, its sentence when a library
is missing and the program's failure, in a dialog and the system log only
when the menu started it.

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

    def test_uninstall(self):
        """The uninstall target removes every file the install put and the
        folders it made, and leaves the folders that were there before (an
        empty one among them) and a file of someone else's."""
        prefix = os.path.join(tempfile.mkdtemp(prefix="veltmoor-uninstall-"), "new prefix")
        self.addCleanup(shutil.rmtree, os.path.dirname(prefix))
        before = [os.path.join(prefix, "share", "applications"),
                  os.path.join(prefix, "share", "icons", "hicolor")]
        for folder in before:
            os.makedirs(folder)
        keep = os.path.join(prefix, "share", "icons", "hicolor", "index.theme")
        open(keep, "w").close()
        subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        self.assertEqual(len(layout.found(prefix)), len(layout.files()) + 1)
        done = subprocess.run(["cmake", "--build", BUILD, "--target", "uninstall"],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        left = sorted(os.path.relpath(os.path.join(folder, name), prefix)
                      for folder, folders, files in os.walk(prefix) for name in folders + files)
        self.assertEqual(left, ["share", "share/applications", "share/icons",
                                "share/icons/hicolor", "share/icons/hicolor/index.theme"])
        # Once more: nothing is left to remove, and it says so.
        again = subprocess.run(["cmake", "--build", BUILD, "--target", "uninstall"],
                               capture_output=True, text=True, timeout=120)
        self.assertNotEqual(again.returncode, 0)
        self.assertIn("Nothing to uninstall", again.stdout + again.stderr)

    def test_desktop_entry(self):
        entry = installed(*DESKTOP_ENTRY)
        check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(check.stdout + check.stderr, "", "warnings or hints")
        keys = desktop_entry()
        # The launcher, told it was started from the menu (no program
        # option), and the images' folder to start in.
        self.assertEqual(exec_argv(keys["Exec"]), [installed("bin", "veltmoor"), "--from-menu"])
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
        # The description's key list names every key the program answers.
        keys = " ".join(item.text for item in component.iter("li"))
        for key in ("Left", "Right", "Up", "Down", "Z", "A", "F11", "Escape"):
            self.assertRegex(keys, r"\b%s\b" % key)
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

    def recording_tools(self, *names):
        """A folder of stand-ins for the named tools, each writing its
        arguments, one a line, to NAME.args there (and reading nothing)."""
        tools = tempfile.mkdtemp(prefix="veltmoor-tools-")
        self.addCleanup(shutil.rmtree, tools)
        for name in names:
            with open(os.path.join(tools, name), "w") as fake:
                fake.write('#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/%s.args"\n' % (tools, name))
            os.chmod(os.path.join(tools, name), 0o755)
        return tools

    def logged(self, tools):
        """What the launcher gave the system log, or None."""
        try:
            with open(os.path.join(tools, "logger.args")) as f:
                return f.read()
        except FileNotFoundError:
            return None

    def test_missing_library(self):
        launcher = self.broken_copy()
        sentence = ("Veltmoor cannot start: the library libSDL2-2.0.so.9 is missing. Install the"
                    " Debian package libsdl2-2.0-0 (as root: apt-get install libsdl2-2.0-0).")
        tools = self.recording_tools("logger")
        path = tools + ":/usr/bin:/bin"
        # In a terminal with no display: the sentence on standard error.
        done = subprocess.run([launcher], cwd="/", env=dict(without_display(), PATH=path),
                              capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 127)
        self.assertEqual(done.stderr, sentence + "\n")
        self.assertIsNone(self.logged(tools))
        if not shutil.which("xmessage"):
            self.skipTest("no dialog tool")
        server = XServer().__enter__()
        self.addCleanup(server.__exit__, None, None, None)
        x = XConnection(server.display)
        try:
            x.watch_maps()
            # Not from the menu (a script, standard error to a file) on a
            # display: no dialog and no wait, nothing in the system log.
            run = Run(server, [launcher], "/", server.env(PATH=path))
            self.addCleanup(run.stop)
            self.assertEqual(run.wait(timeout=30), 127, "the launcher waits\n" + run.stderr())
            self.assertEqual(run.stderr(), sentence + "\n")
            self.assertIsNone(self.logged(tools))
            # From the menu: also a dialog, which the launcher waits for
            # (ending the session ends it), and the sentence in the log.
            run = Run(server, [launcher, "--from-menu"], "/", server.env(PATH=path))
            self.addCleanup(run.stop)
            mapped = x.next_mapped(timeout=20)
        finally:
            x.close()  # before the server goes: Xlib ends a process that loses it
        self.assertIsNotNone(mapped, "no dialog appeared\n" + run.stderr())
        self.assertIn(sentence, run.stderr())
        server.__exit__(None, None, None)
        self.assertEqual(run.wait(timeout=20), 127)
        self.assertEqual(self.logged(tools), "-t\nveltmoor\n-p\nuser.err\n--\n%s\n" % sentence)

    def test_program_failure_logged(self):
        """The program's own failure (here: no display to reach) reaches the
        system log when the menu started it, and standard error in any case."""
        runtime = tempfile.mkdtemp(prefix="veltmoor-runtime-")
        self.addCleanup(shutil.rmtree, runtime)
        reason = "No display: neither an X11 nor a Wayland display can be reached."
        for from_menu in (False, True):
            with self.subTest(from_menu=from_menu):
                tools = self.recording_tools("logger")
                env = dict(without_display(), DISPLAY=":9999", XDG_RUNTIME_DIR=runtime,
                           PATH=tools + ":/usr/bin:/bin")
                env.pop("SDL_VIDEODRIVER", None)
                argv = [installed("bin", "veltmoor")] + (["--from-menu"] if from_menu else [])
                done = subprocess.run(argv, cwd="/", env=env, capture_output=True, text=True,
                                      timeout=30)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(done.stderr.splitlines()[0], reason)
                if from_menu:
                    self.assertIn(reason, self.logged(tools))
                    self.assertIn("Error: Unable to register the window class",
                                  self.logged(tools))
                else:
                    self.assertIsNone(self.logged(tools))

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
        os.symlink("/bin/true", os.path.join(tools, "logger"))
        env = dict(without_display(), DISPLAY=":0", PATH=tools + ":/usr/bin:/bin")
        done = subprocess.run([launcher, "--from-menu"], cwd="/", env=env, capture_output=True,
                              text=True, timeout=30)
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
