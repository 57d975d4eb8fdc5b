#!/usr/bin/env python3
"""weston_test.py -- the real program on a compositor that leaves window
decorations to its clients (Weston nested in an Xvfb of the test's own):
the window gets a title bar from the libdecor plugin above its 1000 x 400
client area, and that title bar's close button ends the program with 0.

The program is taken from $VELTMOOR; with $VELTMOOR_WAYLAND_SHOTS set, the
screenshot is kept there. Run: weston_test.py WestonTest.test_decorations
"""

import os
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wayland_session import Folder, Program, Weston, wait_for
from xsession import Image  # noqa: E402 (found through wayland_session)

PROGRAM = os.environ.get("VELTMOOR", "")
SHOTS = os.environ.get("VELTMOOR_WAYLAND_SHOTS", "")
WIDTH, HEIGHT = 1000, 400


def find_title_bar(shot):
    """(left, top, bottom) of a band exactly WIDTH pixels wide and of one
    colour, its top row unbroken by text or buttons, directly above a client
    area; None when the screen shows no such band."""
    for top in range(shot.height - HEIGHT):
        row = shot.region(0, top, shot.width, top + 1)
        pixels = [row[x * 3:x * 3 + 3] for x in range(shot.width)]
        start = 0
        for x in range(1, shot.width + 1):
            if x < shot.width and pixels[x] == pixels[start]:
                continue
            if x - start == WIDTH:
                left, colour = start, pixels[start]
                # The band runs down its left edge until the client area.
                bottom = top
                while bottom < shot.height and pixels_at(shot, left, bottom) == colour:
                    bottom += 1
                return left, top, bottom
            start = x
    return None


def pixels_at(shot, x, y):
    return shot.region(x, y, x + 1, y + 1)


def keep(shot, name):
    """Saves a screenshot as NAME.png in $VELTMOOR_WAYLAND_SHOTS, if set."""
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        subprocess.run(["convert", "ppm:-", os.path.join(SHOTS, name + ".png")],
                       input=b"P6\n%d %d\n255\n" % (shot.width, shot.height) + shot.pixels,
                       check=True)


class WestonTest(unittest.TestCase):

    def test_decorations(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), "set VELTMOOR to the built program")
        folder = Folder(PROGRAM)
        self.addCleanup(folder.close)
        weston = Weston(folder)
        self.addCleanup(weston.close)
        program = Program(folder, weston.client_env(SDL_VIDEODRIVER="wayland"))
        self.addCleanup(program.stop)

        def screen():
            return Image(weston.x.run("import", "-window", "root", "-depth", "8", "ppm:-"))

        def decorated():
            if program.process.poll() is not None:
                raise AssertionError("the program ended\n" + program.stderr())
            shot = screen()
            found = find_title_bar(shot)
            if not found:
                return None
            # The title itself: light text in the middle of the dark band,
            # drawn soon after the band.
            left, top, bottom = found
            middle = shot.region(left + WIDTH // 2 - 60, top, left + WIDTH // 2 + 60, bottom)
            return (shot, found) if any(value > 150 for value in middle) else None

        # The title bar shows once the first frame is up; give start-up time.
        try:
            shot, (left, top, bottom) = wait_for(decorated, 30,
                                                 "no title bar with a title on the screen")
        finally:
            keep(screen(), "weston-decorated")
        self.assertGreaterEqual(bottom - top, 10, "a title bar too thin to hold the title")
        # Below the band, the client area: the scene, WIDTH x HEIGHT, with the
        # desktop again under it.
        band = shot.region(left, top, left + 1, top + 1)
        client = shot.region(left, bottom, left + WIDTH, bottom + HEIGHT)
        self.assertGreater(sum(1 for i in range(0, len(client), 3) if client[i:i + 3] != band),
                           len(client) // 3 // 2, "no picture under the title bar")
        below = shot.region(left + WIDTH // 2, bottom + HEIGHT, left + WIDTH // 2 + 1,
                            bottom + HEIGHT + 1)
        above = shot.region(left + WIDTH // 2, bottom + HEIGHT - 1, left + WIDTH // 2 + 1,
                            bottom + HEIGHT)
        self.assertNotEqual(below, above, "the client area is not %d high" % HEIGHT)

        # The close button: the bright glyph at the right end of the band.
        glyph = [(x, y) for y in range(top, bottom) for x in range(left + WIDTH - 40, left + WIDTH)
                 if min(shot.region(x, y, x + 1, y + 1)) > 150]
        self.assertTrue(glyph, "no close button")
        x = sum(p[0] for p in glyph) // len(glyph)
        y = sum(p[1] for p in glyph) // len(glyph)
        # The plugin acts on a button once the pointer has entered and moved
        # over it; on a busy machine a first click was seen to go unheeded,
        # so the pointer comes in afresh and clicks up to three times.
        code = None
        for _ in range(3):
            weston.x.run("xdotool", "mousemove", str(x), str(y + 100))
            time.sleep(0.3)
            weston.x.run("xdotool", "mousemove", str(x), str(y))
            time.sleep(0.5)
            weston.x.run("xdotool", "click", "1")
            code = program.wait(timeout=5)
            if code is not None:
                break
        self.assertIsNotNone(code, "the close button did not end the program")
        self.assertEqual(code, 0, program.stderr())


if __name__ == "__main__":
    unittest.main()
