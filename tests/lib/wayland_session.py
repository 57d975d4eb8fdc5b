"""wayland_session.py -- private Wayland compositors for one test each: sway
on its headless backend, and Weston nested in an Xvfb of the test's own;
the program copied into a folder they can read; and the few requests the
tests make of them (the window tree, screenshots, keys).

sway refuses to run as root, so as root the compositor, its clients and the
program run as nobody:nogroup, in a runtime folder of that user (mode 0700)
and on a copy of the program and its images in a folder that user can read:
the build folder of a clone may sit where that user cannot look. As any
other user everything runs as that user.

Only the Python 3 standard library and the tools sway, swaymsg, grim, wtype,
weston, Xvfb, setpriv and xdotool (the tests add ImageMagick).
"""

import json
import os
import grp
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from xsession import Image, Run, XServer, end_process  # noqa: E402

DROP = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
IMAGES = ("rocket.bmp", "fire.bmp", "stars.bmp")


class Folder:
    """A temporary folder tree of the test's own: app/ holds the copied
    program and images, each runtime-N/ is the XDG_RUNTIME_DIR of one
    compositor (runtime is the first). Removed again by close()."""

    def __init__(self, program, extra_files=()):
        self.root = tempfile.mkdtemp(prefix="veltmoor-wayland-")
        os.chmod(self.root, 0o755)
        self.app = os.path.join(self.root, "app")
        os.mkdir(self.app)
        source = os.path.dirname(os.path.abspath(program))
        for name in (os.path.basename(program),) + IMAGES:
            shutil.copy(os.path.join(source, name), self.app)
        for path in extra_files:
            shutil.copy(path, self.app)
        for name in os.listdir(self.app):
            os.chmod(os.path.join(self.app, name), 0o755)
        os.chmod(self.app, 0o755)
        self.program = os.path.join(self.app, os.path.basename(program))
        self.runtimes = 0
        self.runtime = self.new_runtime()

    def new_runtime(self):
        """A new, empty runtime folder of the compositor user's own."""
        self.runtimes += 1
        path = os.path.join(self.root, "runtime-%d" % self.runtimes)
        os.mkdir(path, 0o700)
        if os.geteuid() == 0:
            os.chown(path, pwd.getpwnam("nobody").pw_uid, grp.getgrnam("nogroup").gr_gid)
        return path

    def path(self, name):
        return os.path.join(self.root, name)

    def write(self, name, text):
        """A file in the root the compositor user can read; returns its path."""
        path = self.path(name)
        with open(path, "w") as out:
            out.write(text)
        os.chmod(path, 0o644)
        return path

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def as_user(command):
    """The command as it runs for the compositor's user."""
    return (DROP if os.geteuid() == 0 else []) + list(command)


def base_env(runtime, **extra):
    """A clean environment for the compositor's user with this runtime
    folder: no display of the caller's, no SDL settings, nothing preloaded."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": runtime,
           "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    env.update(extra)
    return env


def wait_for(condition, timeout, what):
    """Polls condition until it gives something true; returns that. what is
    the failure's text, or a function that gives it then."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(what() if callable(what) else what)
        time.sleep(0.05)


class Compositor:
    """What sway and Weston share: the process, its runtime folder, its log
    and its socket. Files of its own are named after its runtime folder."""

    def __init__(self, folder):
        self.folder = folder
        self.runtime = folder.new_runtime()
        self.name = os.path.basename(self.runtime)
        self.process = None

    def launch(self, command, env):
        self.log = open(self.folder.path(self.name + ".log"), "wb")
        self.process = subprocess.Popen(as_user(command), env=env, cwd=self.folder.root,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def wait_for_socket(self, timeout=20):
        """The name of the Wayland socket the compositor made in the runtime
        folder, which only it uses."""

        def socket():
            if self.process.poll() is not None:
                raise AssertionError("the compositor ended at start-up:\n" + self.log_text())
            names = [n for n in os.listdir(self.runtime)
                     if re.fullmatch(r"wayland-\d+", n)]
            return names[0] if names else None

        self.display = wait_for(socket, timeout,
                                lambda: "no Wayland socket\n" + self.log_text())

    def log_text(self):
        with open(self.folder.path(self.name + ".log"), "rb") as log:
            return log.read().decode("utf-8", "replace")[-4000:]

    def client_env(self, **extra):
        """The environment of a client of this compositor only."""
        return base_env(self.runtime, WAYLAND_DISPLAY=self.display, **extra)

    def run(self, *args, timeout=30):
        """Runs a client tool as the compositor's user; its standard output."""
        return subprocess.run(as_user(args), env=self.client_env(), check=True,
                              capture_output=True, timeout=timeout).stdout

    def close(self):
        if self.process and self.process.poll() is None:
            end_process(self.process)
        if self.process:
            self.log.close()


SWAY_CONFIG = """\
xwayland disable
output HEADLESS-1 resolution {width}x{height} scale {scale}
default_border none
default_floating_border none
for_window [app_id="io.github.veltmoor.Veltmoor"] floating enable
"""


class Sway(Compositor):
    """sway on its headless backend with software rendering, one output
    HEADLESS-1 of the given pixel size and scale; the program's window floats
    at its own size with no border."""

    def __init__(self, folder, width=1280, height=800, scale=1):
        super().__init__(folder)
        config = folder.write(self.name + ".conf", SWAY_CONFIG.format(width=width, height=height,
                                                              scale=scale))
        self.launch(["sway", "-c", config],
                    base_env(self.runtime, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                             WLR_LIBINPUT_NO_DEVICES="1"))
        self.wait_for_socket()
        self.ipc = wait_for(lambda: next((os.path.join(self.runtime, n)
                                          for n in os.listdir(self.runtime)
                                          if n.startswith("sway-ipc.")), None),
                            20, lambda: "no sway IPC socket\n" + self.log_text())

    def client_env(self, **extra):
        return super().client_env(SWAYSOCK=self.ipc, **extra)

    def message(self, *args):
        """swaymsg with these arguments; its reply, decoded."""
        return json.loads(self.run("swaymsg", "-r", *args))

    def output(self):
        return self.message("-t", "get_outputs")[0]

    def windows(self):
        """Every client window in the tree: app_id, name (title), rect (on
        the output, in logical pixels), pid."""
        found = []

        def walk(node):
            if node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.message("-t", "get_tree"))
        return found

    def screenshot(self, rect=None):
        """The output as it shows now, in its own pixels; with rect (logical
        x, y, width, height), that part of it only."""
        args = ["grim", "-t", "ppm"]
        if rect:
            args += ["-g", "%d,%d %dx%d" % rect]
        return Image(self.run(*args, "-"))

    def hold_key(self, key, milliseconds):
        """Presses a key, holds it and lets it go, as a virtual keyboard."""
        self.run("wtype", "-P", key, "-s", str(int(milliseconds)), "-p", key)


class Weston(Compositor):
    """Weston nested in an Xvfb of its own (its X11 backend, pixman
    rendering): a compositor that leaves window decorations to the clients
    and, through X, has a keyboard and a pointer."""

    def __init__(self, folder, width=1280, height=800):
        super().__init__(folder)
        self.x = XServer(screen="%dx%dx24" % (width + 64, height + 64)).__enter__()
        # Xvfb starts with the pointer in the middle of the screen, inside
        # the window Weston opens at the top-left corner. Weston 10 handles
        # the crossing event of that opening window before it has set up its
        # mapping from window to output coordinates, gets NaN for the
        # position, and its pointer sticks at 0,0: later X motion reaches it
        # only as steps from there. Parked in the margin outside the window,
        # the pointer enters only when a test moves it in.
        self.x.run("xdotool", "mousemove", str(width + 32), str(height + 32))
        self.launch(["weston", "--backend=x11-backend.so", "--use-pixman",
                     "--width=%d" % width, "--height=%d" % height,
                     "--socket=wayland-1", "--idle-time=0"],
                    base_env(self.runtime, DISPLAY=self.x.display))
        self.wait_for_socket()

    def close(self):
        super().close()
        self.x.__exit__(None, None, None)


class Program(Run):
    """One run of the copied program as the compositor's user, in its folder,
    standard error kept in a file."""

    def __init__(self, folder, env):
        super().__init__(as_user([folder.program]), folder.app, env)