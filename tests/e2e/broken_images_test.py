#!/usr/bin/env python3
"""broken_images_test.py -- the real program started beside damaged images:
each image missing, empty, cut short, replaced by a malformed file from the
bitmap seed corpus, or by something that is not a readable file at all (a
FIFO with no writer, a directory, a character device, a link to nothing, a
link loop). Every run (of a copy of the program in that folder, so no other
folder has the images) must still open the window, draw, say on standard
error which image it could not use and why for each place it looked, and
end with code 0 on Escape; built with the sanitizers, any report fails the
run. And the program started from another folder finds its images in its own
folder, also past what is not a readable file under their names there.

$VELTMOOR is the program (its folder holds the good images), $VELTMOOR_CORPUS
the seed folder. Run one case: broken_images_test.py BrokenImagesTest.test_empty
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from xsession import XTestCase, screenshot  # noqa: E402

from started import is_textured  # noqa: E402

PROGRAM = os.environ.get("VELTMOOR", "")
CORPUS = os.environ.get("VELTMOOR_CORPUS", "")
IMAGES = ("rocket.bmp", "fire.bmp", "stars.bmp")
FIGURE = re.compile(r"^\d+\.\d$")


def cut(path, length):
    with open(path, "r+b") as image:
        image.truncate(length)


# Why the program's line says an image was not usable, for each damage.
NOT_AN_IMAGE = "not an uncompressed 24-bit BMP"
REASONS = {"missing": "not there", "empty": NOT_AN_IMAGE, "cut_in_headers": NOT_AN_IMAGE,
           "cut_in_pixels": NOT_AN_IMAGE, "malformed": NOT_AN_IMAGE, "fifo": "not a regular file",
           "directory": "a directory", "device": "not a regular file", "dangling": "not there",
           "loop": "not readable"}


def expected_line(name, damage, folder):
    """The line for an image damaged in the run folder, which is both the
    working folder and the program's: a readable file there decides at
    once, anything else is passed over to the program's folder."""
    places = "working folder: " + REASONS[damage]
    if REASONS[damage] != NOT_AN_IMAGE:
        places += "; %s: %s" % (os.path.realpath(folder), REASONS[damage])
    return "veltmoor: no usable %s (%s); drawn without it" % (name, places)


# Damage done to one image in the run folder: name -> function(path).
DAMAGE = {
    "missing": os.remove,
    "empty": lambda path: cut(path, 0),
    # Inside the info header, and half way through the pixels.
    "cut_in_headers": lambda path: cut(path, 30),
    "cut_in_pixels": lambda path: cut(path, os.path.getsize(path) // 2),
}


def replace_with(make):
    def damage(path):
        os.remove(path)
        make(path)
    return damage


# Names that hold something other than a readable regular file. The FIFO has
# no writer: an open that waits for one never returns.
NOT_FILES = {
    "fifo": replace_with(os.mkfifo),
    "directory": replace_with(os.mkdir),
    "device": replace_with(lambda path: os.symlink("/dev/zero", path)),
    "dangling": replace_with(lambda path: os.symlink("nowhere", path)),
    "loop": replace_with(lambda path: os.symlink(os.path.basename(path), path)),
}


class BrokenImagesTest(XTestCase):

    def setUp(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), "set VELTMOOR to the built program")
        super().setUp()

    def folder(self):
        """A run folder of its own holding a copy of the program and the
        three good images."""
        folder = tempfile.mkdtemp(prefix="veltmoor-broken-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name in IMAGES:
            shutil.copy(os.path.join(os.path.dirname(PROGRAM), name), folder)
        shutil.copy(PROGRAM, folder)
        return folder

    def assertRunsAndQuits(self, folder, label, damaged=None, program=None, cwd=None):
        """Starts the program (the folder's copy) in the folder; it must map
        its window, reach a frame-rate readout with something drawn, say one
        line for each damaged image (name -> damage) and exit 0 on Escape.
        Gives the picture."""
        self.x.watch_maps()
        program = program or os.path.join(folder, os.path.basename(PROGRAM))
        with tempfile.TemporaryFile() as errors:
            process = subprocess.Popen([program], cwd=cwd or folder, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=errors,
                                       env=self.server.env())
            try:
                mapped = self.x.next_mapped(timeout=30)
                self.assertIsNotNone(mapped, label + ": no window appeared")
                window = mapped[0]
                deadline = time.monotonic() + 30
                while not FIGURE.match(self.x.name(window) or ""):
                    self.assertIsNone(process.poll(), label + ": the program ended")
                    self.assertLess(time.monotonic(), deadline, label + ": no readout")
                    time.sleep(0.05)
                picture = screenshot(self.server, window)
                pixels = picture.pixels
                self.assertGreater(len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))),
                                   8, label + ": nothing drawn")
                self.server.run("xdotool", "key", "Escape")
                code = process.wait(timeout=30)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            errors.seek(0)
            said = errors.read().decode("utf-8", "replace")
            self.assertEqual(code, 0, label + "\n" + said)
        # One line per image it could not use, in the order they are made;
        # none for the others.
        lines = [line for line in said.splitlines() if line.startswith("veltmoor: ")]
        damaged = damaged or {}
        self.assertEqual(lines, [expected_line(name, damaged[name], folder)
                                 for name in IMAGES if name in damaged], label)
        return picture

    def check_damage(self, damage):
        """Each image damaged alone, then all three at once."""
        for damaged in [(name,) for name in IMAGES] + [IMAGES]:
            with self.subTest(images=damaged):
                folder = self.folder()
                for name in damaged:
                    DAMAGE[damage](os.path.join(folder, name))
                self.assertRunsAndQuits(folder, "%s %s" % (damage, " ".join(damaged)),
                                        {name: damage for name in damaged})

    def test_missing(self):
        self.check_damage("missing")

    def test_found_from_another_folder(self):
        # Started from the root or from a folder with only one of the images
        # (the working folder's comes first): the rest come from the
        # program's own folder, nothing is said, the star walls are textured.
        own = tempfile.mkdtemp(prefix="veltmoor-own-")
        self.addCleanup(shutil.rmtree, own, True)
        black = os.path.join(own, "stars.bmp")
        with open(os.path.join(os.path.dirname(PROGRAM), "stars.bmp"), "rb") as f:
            stars = bytearray(f.read())
        offset = int.from_bytes(stars[10:14], "little")
        stars[offset:] = bytes(len(stars) - offset)  # black stars
        with open(black, "wb") as f:
            f.write(stars)
        for cwd, textured in (("/", True), (own, False)):
            with self.subTest(cwd=cwd):
                picture = self.assertRunsAndQuits(own, "from " + cwd, program=PROGRAM, cwd=cwd)
                self.assertEqual(is_textured(picture), textured)

    def test_empty(self):
        self.check_damage("empty")

    def test_cut_short(self):
        self.check_damage("cut_in_headers")
        self.check_damage("cut_in_pixels")

    def test_not_regular_files(self):
        # Three runs; each kind takes each image's name once.
        kinds = sorted(NOT_FILES)
        for turn in range(len(IMAGES)):
            chosen = [kinds[(turn + i) % len(kinds)] for i in range(len(IMAGES))]
            with self.subTest(kinds=chosen):
                folder = self.folder()
                for name, kind in zip(IMAGES, chosen):
                    NOT_FILES[kind](os.path.join(folder, name))
                self.assertRunsAndQuits(folder, "not files " + " ".join(chosen),
                                        dict(zip(IMAGES, chosen)))

    def test_passed_over_for_the_programs_folder(self):
        # Started from a folder whose image names hold no readable file, the
        # program takes every image from its own folder and says nothing:
        # the star walls are textured.
        own = self.folder()
        for kinds in (("directory", "fifo", "loop"), ("dangling", "device", "directory")):
            with self.subTest(kinds=kinds):
                cwd = tempfile.mkdtemp(prefix="veltmoor-cwd-")
                self.addCleanup(shutil.rmtree, cwd, True)
                for name, kind in zip(IMAGES, kinds):
                    open(os.path.join(cwd, name), "wb").close()
                    NOT_FILES[kind](os.path.join(cwd, name))
                picture = self.assertRunsAndQuits(own, "passed over " + " ".join(kinds),
                                                  program=os.path.join(own, os.path.basename(PROGRAM)),
                                                  cwd=cwd)
                self.assertTrue(is_textured(picture))

    def test_malformed(self):
        # Every malformed seed once, three to a run, so each lands in turn in
        # each image's place.
        self.assertTrue(os.path.isdir(CORPUS), "set VELTMOOR_CORPUS to the seed folder")
        bad = sorted(name for name in os.listdir(CORPUS) if name.startswith("bad_"))
        self.assertGreater(len(bad), 3)
        for start in range(0, len(bad), len(IMAGES)):
            chosen = [bad[(start + i) % len(bad)] for i in range(len(IMAGES))]
            with self.subTest(files=chosen):
                folder = self.folder()
                for name, source in zip(IMAGES, chosen):
                    shutil.copy(os.path.join(CORPUS, source), os.path.join(folder, name))
                self.assertRunsAndQuits(folder, "malformed " + " ".join(chosen),
                                        dict.fromkeys(IMAGES, "malformed"))


if __name__ == "__main__":
    unittest.main()
