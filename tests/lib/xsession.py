"""xsession.py -- a private X server for one test, and the few X requests the
end-to-end tests make: watching a window appear, reading its title and
geometry, asking it to close as a window manager would, and screenshots.

Only the Python 3 standard library; X requests go through libX11 by ctypes.
"""

import ctypes
import ctypes.util
import os
import re
import select
import subprocess
import tempfile
import time
import unittest

SCREEN = "1280x1024x24"


def end_process(process):
    """Asks a server process to end, and kills it when it has not within 10 s."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class XServer:
    """An Xvfb on a display number it picks itself (-displayfd), so tests can
    run side by side. Use it as a context manager; it is killed on exit.
    screen and options change the server: a screen of another depth, say, or
    "-extension", "GLX" for one without OpenGL."""

    def __init__(self, screen=SCREEN, options=()):
        self.screen = screen
        self.options = list(options)

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp", "-noreset"] + self.options,
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                self.process.kill()
                self.process.wait()
                raise RuntimeError("Xvfb did not report a display number")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        end_process(self.process)

    def env(self, **extra):
        """The environment for a client of this server only: no Wayland, no
        video driver named for SDL."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["DISPLAY"] = self.display
        env.update(extra)
        return env

    def run(self, *args, **kwargs):
        """Runs an X tool against this server and returns its standard output."""
        return subprocess.run(args, env=self.env(), check=True, capture_output=True,
                              timeout=30, **kwargs).stdout


# ---- libX11 through ctypes ----

_xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

CREATE_NOTIFY = 16
MAP_NOTIFY = 19
CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", _Window), ("window", _Window), ("override_redirect", ctypes.c_int)]


class _XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent", _Window), ("window", _Window), ("x", ctypes.c_int),
                ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("override_redirect", ctypes.c_int)]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", _Window), ("message_type", _Atom), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", _XMapEvent), ("xcreatewindow", _XCreateWindowEvent),
                ("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XDefaultRootWindow.restype = _Window
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XSelectInput.argtypes = [ctypes.c_void_p, _Window, ctypes.c_long]
_xlib.XPending.argtypes = [ctypes.c_void_p]
_xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
_xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
_xlib.XFetchName.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(ctypes.c_char_p)]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xlib.XInternAtom.restype = _Atom
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XSendEvent.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(_XEvent)]
_xlib.XFlush.argtypes = [ctypes.c_void_p]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


class XConnection:
    """A client connection of the test's own to the server."""

    def __init__(self, display):
        self.handle = _xlib.XOpenDisplay(display.encode())
        if not self.handle:
            raise RuntimeError("cannot open display " + display)
        self.root = _xlib.XDefaultRootWindow(self.handle)

    def close(self):
        _xlib.XCloseDisplay(self.handle)

    def watch_maps(self):
        """Starts reporting top-level windows as they are created and mapped;
        call before the program starts so none is missed."""
        self.created = {}  # window id -> (width, height) it was created with
        self.mapped = []   # window ids in the order they were mapped
        _xlib.XSelectInput(self.handle, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        _xlib.XSync(self.handle, 0)

    def name(self, window):
        text = ctypes.c_char_p()
        if not _xlib.XFetchName(self.handle, window, ctypes.byref(text)) or not text.value:
            return None
        value = text.value.decode("utf-8", "replace")
        _xlib.XFree(text)
        return value

    def _take(self):
        """Reads one event, notes creations and maps, and returns it."""
        event = _XEvent()
        _xlib.XNextEvent(self.handle, ctypes.byref(event))
        if event.type == CREATE_NOTIFY:
            made = event.xcreatewindow
            self.created[made.window] = (made.width, made.height)
        elif event.type == MAP_NOTIFY:
            self.mapped.append(event.xmap.window)
        return event

    def next_mapped(self, timeout):
        """The first top-level window mapped since the last one this returned,
        with the title it had when it was mapped: (window id, title), or None
        on timeout."""
        deadline = time.monotonic() + timeout
        fd = _xlib.XConnectionNumber(self.handle)
        while time.monotonic() < deadline:
            if not _xlib.XPending(self.handle):
                select.select([fd], [], [], 0.05)
                continue
            event = self._take()
            if event.type == MAP_NOTIFY and not event.xmap.override_redirect:
                window = event.xmap.window
                return window, self.name(window)
        return None

    def windows_so_far(self):
        """Every top-level window created and every one mapped since
        watch_maps, as (created: {id: (width, height)}, mapped: [id, ...])."""
        _xlib.XSync(self.handle, 0)
        while _xlib.XPending(self.handle):
            self._take()
        return dict(self.created), list(self.mapped)

    def request_close(self, window):
        """WM_DELETE_WINDOW, the close request a window manager sends for the
        close button."""
        event = _XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = _xlib.XInternAtom(self.handle, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = _xlib.XInternAtom(self.handle, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        _xlib.XSendEvent(self.handle, window, 0, 0, ctypes.byref(event))
        # A round trip: once it returns, the server has queued the request
        # for the client, behind everything sent before it.
        _xlib.XSync(self.handle, 0)


# ---- geometry and pixels through the X tools ----

def geometry(server, window):
    """(x, y, width, height) of the window's client area on the screen."""
    info = server.run("xwininfo", "-id", str(window)).decode()

    def field(label):
        return int(re.search(label + r":\s+(-?\d+)", info).group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
            field("Width"), field("Height"))


class Image:
    """An RGB screenshot: width, height and bytes, three per pixel."""

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not header:
            raise ValueError("not an 8-bit binary PPM: %r" % ppm[:20])
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = ppm[header.end():]

    def region(self, left, top, right, bottom):
        """The bytes of a rectangle, row by row."""
        row = self.width * 3
        return b"".join(self.pixels[y * row + left * 3:y * row + right * 3]
                        for y in range(top, bottom))

    def difference(self, other):
        """Mean absolute difference per channel, 0 to 255."""
        total = sum(abs(a - b) for a, b in zip(self.pixels, other.pixels))
        return total / len(self.pixels)


def screenshot(server, window):
    """The window's contents as they are on the screen now (8 bits a channel:
    import would write 16 by default, which Image does not read)."""
    return Image(server.run("import", "-window", str(window), "-depth", "8", "ppm:-"))


class XTestCase(unittest.TestCase):
    """A test with an X server and a connection to it of its own."""

    def setUp(self):
        self.server = XServer().__enter__()
        self.addCleanup(self.server.__exit__, None, None, None)
        self.x = XConnection(self.server.display)
        self.addCleanup(self.x.close)


class Run:
    """One run of a program with no input, its standard error kept in a file;
    with_output keeps its standard output there too."""

    def __init__(self, argv, cwd, env, with_output=False, **popen):
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
            stdout=self.errors if with_output else subprocess.DEVNULL,
            stderr=self.errors, **popen)

    def wait(self, timeout=15):
        """The exit code, or None when the program is still running then."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read().decode("utf-8", "replace")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.errors.close()
