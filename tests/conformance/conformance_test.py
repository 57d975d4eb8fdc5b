#!/usr/bin/env python3
"""conformance_test.py PORT -- runs the conformance program on a window
system of its own and answers its requests (see conformance.h): keys,
layouts, focus, the window system's close request, dismissing a box.

PORT is one of
  sdl-x11      $VELTMOOR_CONFORMANCE (the SDL build) on an Xvfb with openbox;
               keys through xdotool, layouts through setxkbmap
  sdl-wayland  the same program in a headless sway, as nobody when run as
               root; keys through wtype (no layouts: wtype brings its own)
  wine         conformance.exe from $VELTMOOR_WINDOWS_BUILD under Wine
               ($WINEPREFIX, a prepared prefix) on an Xvfb with openbox
$VELTMOOR_BARE names a program whose window takes the keyboard for "focus
elsewhere" (the bare SDL window). The program's output is echoed; the exit
code is the program's. Further arguments name cases to run; --limit SECONDS
(default 200) ends the run when it has gone on that long, before the
caller's own limit would kill this script with no chance to clean up.
Every run ends all the processes it started, also those they left behind
(a message box, Wine's own), and removes its folders.
"""

import ctypes
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from xsession import XConnection, XServer  # noqa: E402

TITLE = "conformance"
# X keycodes (evdev) of the keys in the places of these US letters.
US_PLACES = {"Q": 24, "W": 25, "Y": 29, "A": 38, "Z": 52}


class Driver:
    """What every window system's driver shares: the answers to wait and to
    the box requests; the rest is the window system's own."""

    def __init__(self):
        self.box_dismissed = False
        self.box_thread = None

    def answer(self, request):
        verb, _, rest = request.partition(" ")
        args = rest.split()
        if verb == "wait":
            time.sleep(int(args[0]) / 1000)
            return True
        if verb == "dismiss":
            if not self.can_dismiss():
                return False
            self.box_dismissed = False
            self.box_thread = threading.Thread(target=self.dismiss_box, daemon=True)
            self.box_thread.start()
            return True
        if verb == "box":
            if self.box_thread:
                self.box_thread.join(timeout=20)
            return self.box_dismissed
        handler = getattr(self, "do_" + verb, None)
        return bool(handler and handler(*args))

    def can_dismiss(self):
        return True

    def dismiss_box(self):
        """Waits for the box, lets half a second pass, presses Return."""
        if self.find_box(timeout=15):
            time.sleep(0.5)
            self.box_dismissed = True
            self.confirm_box()


class XDriver(Driver):
    """Xvfb with openbox; the program's window found by its title."""

    def __init__(self, server, bare):
        super().__init__()
        self.server = server
        self.x = XConnection(server.display)
        self.bare = bare
        self.other = None
        self.focus_ours = True

    def xdotool(self, *args, timeout=60):
        """xdotool's output; empty when it did not finish in time (a --sync
        that the window manager never satisfies)."""
        try:
            return subprocess.run(["xdotool"] + list(args), env=self.server.env(),
                                  capture_output=True, timeout=timeout).stdout
        except subprocess.TimeoutExpired:
            return b""

    def activate(self, window):
        """Raises the window and gives it the keyboard."""
        self.xdotool("windowactivate", str(window), timeout=5)
        self.xdotool("windowfocus", "--sync", str(window), timeout=5)

    def window(self, timeout=10, title=TITLE, visible=True):
        """Our window by its title (the newest), or None; a minimised window
        is not visible."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.xdotool("search", *(["--onlyvisible"] if visible else []),
                                 "--name", "^%s$" % title).split()
            if found:
                return int(found[-1])
            time.sleep(0.02)
        return None

    def focus(self):
        window = self.window()
        if window and self.focus_ours:
            self.activate(window)

    @staticmethod
    def key(name):
        if name.startswith("@"):
            return str(US_PLACES[name[1:]])
        return name

    def do_type(self, *keys):
        self.focus()
        self.xdotool("key", "--clearmodifiers", *[self.key(k) for k in keys])
        return True

    def do_press(self, key):
        self.focus()
        self.xdotool("keydown", self.key(key))
        return True

    def do_release(self, key):
        self.xdotool("keyup", self.key(key))
        return True

    def do_hold(self, key, milliseconds):
        self.do_press(key)
        threading.Timer(int(milliseconds) / 1000, self.do_release, (key,)).start()
        return True

    def do_burst(self, count):
        self.focus()
        self.xdotool("key", "--delay", "0", *(["x"] * int(count)))
        return True

    def do_alt(self, key):
        self.focus()
        self.xdotool("key", "--clearmodifiers", "alt+" + self.key(key))
        return True

    def do_minimise(self):
        window = self.window()
        if not window:
            return False
        self.xdotool("windowminimize", "--sync", str(window), timeout=5)
        return True

    def do_title(self, *words):
        return self.window(timeout=5, title=" ".join(words)) is not None

    def do_close(self):
        window = self.window()
        if window:
            self.x.request_close(window)
        return window is not None

    def do_layout(self, name):
        return subprocess.run(["setxkbmap", "-display", self.server.display, name],
                              capture_output=True, timeout=30).returncode == 0

    def do_focus(self, where):
        if where == "back":
            # Found also when minimised; activating it restores it.
            self.focus_ours = True
            window = self.window(visible=False)
            if window:
                self.activate(window)
            return True
        if not self.bare:
            return False
        if not self.other:
            self.other = subprocess.Popen([self.bare], env=self.server.env(),
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            found = self.xdotool("search", "--onlyvisible", "--name", "^bare window$").split()
            if found:
                self.activate(found[0].decode())
                self.focus_ours = False
                return True
            time.sleep(0.05)
        return False

    def find_box(self, timeout):
        """The box: the active window, once it has our title (SDL's boxes
        name themselves with _NET_WM_NAME only, so xdotool's search misses
        them)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            active = self.xdotool("getactivewindow").strip()
            if active:
                names = subprocess.run(["xprop", "-id", active, "_NET_WM_NAME", "WM_NAME"],
                                       env=self.server.env(), capture_output=True,
                                       timeout=10).stdout.decode("utf-8", "replace")
                if '"%s"' % TITLE in names:
                    self.box = active
                    return True
            time.sleep(0.05)
        return False

    def confirm_box(self):
        self.xdotool("key", "Return")

    def close(self):
        if self.other:
            self.other.kill()
            self.other.wait()
        self.x.close()


class SwayDriver(Driver):
    """A headless sway; keys through wtype as a virtual keyboard."""

    def __init__(self, sway, bare):
        super().__init__()
        self.sway = sway
        self.bare = bare
        self.held = {}
        self.other = None
        # A virtual keyboard that lives as long as the session: the seat has
        # a keyboard before the program starts, so SDL binds one, and the
        # short-lived keyboards of later wtype runs reach it.
        from wayland_session import as_user
        self.keyboard = subprocess.Popen(as_user(["wtype", "-s", "3600000"]),
                                         env=self.sway.client_env())
        time.sleep(0.3)
        # The other program's window, before any key is typed: an SDL window
        # made once wtype's keyboards have typed crashes at once. It waits
        # on a workspace of its own until the focus moves there.
        if self.start_other():
            self.run("swaymsg", '[title="^bare window$"]', "move", "to", "workspace", "2")

    def wtype(self, *args):
        return self.run("wtype", *args)

    def run(self, *args):
        """A client tool as the compositor's user; whether it succeeded."""
        try:
            self.sway.run(*args, timeout=120)
            return True
        except subprocess.CalledProcessError:
            return False

    def do_type(self, *keys):
        return self.wtype(*[a for k in keys for a in ("-k", k)])

    def do_press(self, key):
        # One virtual keyboard holds the key until released.
        from wayland_session import as_user
        self.held[key] = subprocess.Popen(as_user(["wtype", "-P", key, "-s", "600000"]),
                                          env=self.sway.client_env())
        time.sleep(0.2)
        return True

    def do_release(self, key):
        holder = self.held.pop(key, None)
        if holder:
            holder.terminate()
            holder.wait()
        self.wtype("-p", key)
        return True

    def do_hold(self, key, milliseconds):
        from wayland_session import as_user
        self.held[key] = subprocess.Popen(
            as_user(["wtype", "-P", key, "-s", milliseconds, "-p", key]),
            env=self.sway.client_env())
        time.sleep(0.1)
        return True

    def do_burst(self, count):
        return self.wtype(*(["-k", "x"] * int(count)))

    def do_alt(self, key):
        return self.wtype("-M", "alt", "-k", key, "-m", "alt")

    def do_title(self, *words):
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            if any(w.get("name") == " ".join(words) for w in self.sway.windows()):
                return True
            time.sleep(0.05)
        return False

    def do_close(self):
        return self.run("swaymsg", '[title="^%s$"]' % TITLE, "kill")

    def start_other(self):
        """Starts the other program's window once, and waits until it is
        mapped; whether it was started now."""
        if not self.bare or self.other:
            return False
        from wayland_session import as_user
        self.other = subprocess.Popen(as_user([self.bare]), env=self.sway.client_env(),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.other.poll() is None:
            if any(w.get("name") == "bare window" for w in self.sway.windows()):
                break
            time.sleep(0.05)
        return True

    def do_focus(self, where):
        if where == "back":
            return self.run("swaymsg", '[title="^%s$"]' % TITLE, "focus")
        if not self.bare:
            return False
        self.start_other()
        if any(w.get("name") == "bare window" for w in self.sway.windows()):
            return self.run("swaymsg", '[title="^bare window$"]', "focus")
        return False

    def can_dismiss(self):
        # SDL draws a Wayland box with zenity; without it there is no box.
        return shutil.which("zenity") is not None

    def find_box(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(w.get("name") == TITLE for w in self.sway.windows()):
                return True
            time.sleep(0.05)
        return False

    def confirm_box(self):
        # The box (zenity's) takes no keys from a virtual keyboard; the user
        # closes it instead, which for a box with OK alone means OK.
        self.run("swaymsg", '[title="^%s$"]' % TITLE, "kill")

    def close(self):
        for holder in list(self.held.values()) + [self.keyboard]:
            holder.kill()
            holder.wait()
        if self.other:
            self.other.kill()
            self.other.wait()


def descendants(pid):
    """The ids of every living process below pid, deepest last."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, queue = [], [pid]
    while queue:
        for child in children.get(queue.pop(0), []):
            found.append(child)
            queue.append(child)
    return found


def end_descendants():
    """Ends every process this script started that still runs, and those
    they left behind (adopted: this script is their subreaper)."""
    left = descendants(os.getpid())
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 3
        while left and time.monotonic() < deadline:
            for pid in list(left):
                try:
                    if os.waitpid(pid, os.WNOHANG)[0] == pid:
                        left.remove(pid)
                except ChildProcessError:
                    if not os.path.exists("/proc/%d" % pid):
                        left.remove(pid)
            time.sleep(0.05)
    return left


def converse(argv, cwd, env, driver, limit):
    """Runs the program, answering each request line; returns its exit code,
    or, when it does not end within 15 s of its summary line (Wine's
    processes may hold its output open), the code the summary stands for.
    After limit seconds the program and everything below it is ended."""
    # Its standard error goes to a file, not to ours: processes it leaves
    # behind (Wine's own) would hold our caller's pipe open.
    errors = tempfile.TemporaryFile()
    process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=errors)
    began = time.monotonic()
    summary = None

    gave_up = []

    def give_up():
        gave_up.append(True)
        print("the run has gone on for %d s; ending it" % limit, flush=True)
        for pid in descendants(process.pid)[::-1] + [process.pid]:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    watchdog = threading.Timer(limit, give_up)
    watchdog.daemon = True
    watchdog.start()
    try:
        for raw in process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            if line.startswith("? "):
                ok = driver.answer(line[2:])
                if not line.startswith("? wait"):
                    print("  %s -> %s" % (line[2:], "ok" if ok else "no"), flush=True)
                try:
                    process.stdin.write(b"ok\n" if ok else b"no\n")
                    process.stdin.flush()
                except BrokenPipeError:  # ended meanwhile (the limit)
                    break
                continue
            if line.startswith("CASE "):
                line = "[%5.1f s] %s" % (time.monotonic() - began, line)
            print(line, flush=True)
            found = re.match(r"^\S+: (\d+) case\(s\) failed$", line)
            if found:
                summary = int(found.group(1))
                break
        try:
            code = process.wait(timeout=15)
            return 1 if gave_up else code
        except subprocess.TimeoutExpired:
            if summary is None:
                raise
            print("the program did not end after its summary; ended here", flush=True)
            return 1 if summary else 0
    finally:
        watchdog.cancel()
        if process.poll() is None:
            process.kill()
            process.wait()
        errors.seek(0)
        sys.stdout.write(errors.read().decode("utf-8", "replace"))
        errors.close()


def start_openbox(server):
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=server.env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while subprocess.run(["wmctrl", "-m"], env=server.env(), capture_output=True,
                         timeout=10).returncode != 0:
        if time.monotonic() > deadline:
            raise RuntimeError("openbox did not start")
        time.sleep(0.05)
    return manager


def run_x(port, cases, limit):
    with XServer() as server:
        manager = start_openbox(server)
        driver = XDriver(server, os.environ.get("VELTMOOR_BARE", ""))
        try:
            if port == "wine":
                found = glob.glob(os.path.join(os.environ.get("VELTMOOR_WINDOWS_BUILD", ""),
                                               "tests", "conformance", "conformance.exe"))
                if not found:
                    sys.exit("no conformance.exe in $VELTMOOR_WINDOWS_BUILD/tests/conformance")
                env = server.env(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
                argv = ["wine", found[0], port] + cases
            else:
                env = server.env()
                argv = [os.environ["VELTMOOR_CONFORMANCE"], port] + cases
            return converse(argv, None, env, driver, limit)
        finally:
            driver.close()
            manager.terminate()
            manager.wait()


def run_sway(cases, limit):
    from wayland_session import Folder, Sway, as_user

    class ProgramFolder(Folder):
        """Folder's layout for programs that need no images."""

        def __init__(self, programs):
            self.root = tempfile.mkdtemp(prefix="veltmoor-conformance-")
            os.chmod(self.root, 0o755)
            self.app = os.path.join(self.root, "app")
            os.mkdir(self.app, 0o755)
            for program in programs:
                shutil.copy(program, self.app)
                os.chmod(os.path.join(self.app, os.path.basename(program)), 0o755)
            self.runtimes = 0
            self.runtime = self.new_runtime()

    program = os.environ["VELTMOOR_CONFORMANCE"]
    bare = os.environ.get("VELTMOOR_BARE", "")
    folder = ProgramFolder([program] + ([bare] if bare else []))
    sway = None
    driver = None
    try:
        sway = Sway(folder)
        copied = lambda path: os.path.join(folder.app, os.path.basename(path))
        driver = SwayDriver(sway, copied(bare) if bare else "")
        return converse(as_user([copied(program), "sdl-wayland"] + cases), folder.app,
                        sway.client_env(SDL_VIDEODRIVER="wayland"), driver, limit)
    finally:
        if driver:
            driver.close()
        if sway:
            sway.close()
        folder.close()


def main():
    args = sys.argv[1:]
    limit = 200
    if len(args) >= 2 and args[0] == "--limit":
        limit, args = int(args[1]), args[2:]
    if not args or args[0] not in ("sdl-x11", "sdl-wayland", "wine"):
        sys.exit("usage: conformance_test.py [--limit SECONDS] sdl-x11|sdl-wayland|wine [CASE...]")
    port, cases = args[0], args[1:]
    # Processes left behind by the program (a message box, Wine's) come to
    # this script, which ends them with the rest; a termination signal ends
    # the run through the same clean-up.
    ctypes.CDLL(None).prctl(36, 1)  # PR_SET_CHILD_SUBREAPER
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        return run_sway(cases, limit) if port == "sdl-wayland" else run_x(port, cases, limit)
    finally:
        left = end_descendants()
        if left:
            print("processes that would not end: %s" % left, flush=True)


if __name__ == "__main__":
    sys.exit(main())
