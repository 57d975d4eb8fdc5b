"""started.py -- an installed Veltmoor started on an X server of its own,
for the install, fresh build and package tests: the run, a screenshot once
its loop runs, and whether the screenshot shows the star texture."""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean

from xsession import XConnection, XServer, screenshot  # noqa: E402

FIGURE = re.compile(r"^\d+\.\d$")
# The sky above the horizon in the first frames: star box walls only.
SKY = (0, 0, 600, 120)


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


def show(test, argv, cwd, **env):
    """Starts argv in cwd on a server of its own (env added to the client's
    environment); once the loop runs, a screenshot of the window. Escape then
    ends it, and test checks it ends with code 0."""
    server = XServer().__enter__()
    test.addCleanup(server.__exit__, None, None, None)
    x = XConnection(server.display)
    test.addCleanup(x.close)
    x.watch_maps()
    run = Run(server, argv, cwd, server.env(**env))
    test.addCleanup(run.stop)
    mapped = x.next_mapped(timeout=20)
    test.assertIsNotNone(mapped, "no window appeared\n" + run.stderr())
    window, _ = mapped
    deadline = time.monotonic() + 20
    while not FIGURE.match(x.name(window) or ""):
        test.assertLess(time.monotonic(), deadline, "the loop never ran\n" + run.stderr())
        time.sleep(0.05)
    shot = screenshot(server, window)
    server.run("xdotool", "key", "Escape")
    test.assertEqual(run.wait(timeout=15), 0, run.stderr())
    return shot
