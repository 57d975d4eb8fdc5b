#!/usr/bin/env python3
"""fresh_build_test.py -- the source tree configured and built afresh, as
the README's commands do it: a build made as scripts/run.sh makes it
installs completely; a build for another layout (the program in lib/),
staged with DESTDIR and then moved, still starts; and a build without tests
configures with neither GoogleTest nor Google Benchmark to be found.

Hiding the test libraries: CMAKE_DISABLE_FIND_PACKAGE_<name> makes every
find_package of them find nothing, and a REQUIRED one a configure error (the
control case shows it biting); the cache must then name neither, so no
other lookup found them either.

$VELTMOOR_SCRATCH is a folder of the build tree these builds may use.
Run one case: fresh_build_test.py FreshBuildTest.test_run_sh_build
"""

import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout  # noqa: E402
from started import is_textured, show  # noqa: E402

SOURCE = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRATCH = os.environ.get("VELTMOOR_SCRATCH", "")
HIDE = {"GTest": "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
        "benchmark": "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"}


def run(*argv, **kwargs):
    """Runs a build step; its output comes back for the failure message."""
    return subprocess.run(argv, capture_output=True, text=True, timeout=900, **kwargs)


class FreshBuildTest(unittest.TestCase):

    def setUp(self):
        self.assertTrue(SCRATCH and os.path.isabs(SCRATCH), "set VELTMOOR_SCRATCH")

    def folder(self, name):
        """An empty folder of the scratch area."""
        path = os.path.join(SCRATCH, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path

    def step(self, *argv, **kwargs):
        done = run(*argv, **kwargs)
        self.assertEqual(done.returncode, 0, " ".join(argv) + "\n" + done.stdout + done.stderr)
        return done

    def test_run_sh_build(self):
        """scripts/run.sh configures with no options and builds only the
        program's target; an install from that build is complete."""
        build = os.path.join(self.folder("run-sh"), "build")
        prefix = os.path.join(SCRATCH, "run-sh", "prefix")
        self.step("cmake", "-S", SOURCE, "-B", build)
        self.step("cmake", "--build", build, "--target", "veltmoor")
        self.step("cmake", "--install", build, "--prefix", prefix)
        self.assertEqual(layout.found(prefix), layout.files())

    def test_relocated_lib_layout(self):
        """The program in lib/ (as some distributions set libexecdir),
        installed into a DESTDIR stage, then the tree moved elsewhere: the
        launcher finds program and images from its own folder."""
        build = os.path.join(self.folder("lib-layout"), "build")
        stage = os.path.join(SCRATCH, "lib-layout", "stage")
        self.step("cmake", "-S", SOURCE, "-B", build, "-DBUILD_TESTING=OFF",
                  "-DCMAKE_INSTALL_PREFIX=/opt/veltmoor", "-DCMAKE_INSTALL_LIBEXECDIR=lib")
        self.step("cmake", "--build", build, "--target", "veltmoor")
        self.step("cmake", "--install", build, env=dict(os.environ, DESTDIR=stage))
        staged = os.path.join(stage, "opt", "veltmoor")
        self.assertEqual(layout.found(staged), layout.files(libexecdir="lib"))
        # The desktop entry names the final place, not the stage.
        with open(os.path.join(staged, "share", "applications", layout.APP_ID + ".desktop")) as f:
            self.assertIn("\nExec=/opt/veltmoor/bin/veltmoor\n", f.read())
        moved = os.path.join(SCRATCH, "lib-layout", "moved tree")
        shutil.move(staged, moved)
        launcher = os.path.join(moved, "bin", "veltmoor")
        self.assertTrue(is_textured(show(self, [launcher], "/")), "the star walls are untextured")

    def test_without_test_libraries(self):
        cases = [
            # name, options, packages hidden, configures
            ("testing off", ["-DBUILD_TESTING=OFF"], ["GTest", "benchmark"], True),
            ("tests without benchmarks", ["-DVELTMOOR_BENCHMARKS=OFF"], ["benchmark"], True),
            ("control: tests and benchmarks", [], ["GTest", "benchmark"], False),
        ]
        for number, (name, options, hidden, configures) in enumerate(cases):
            with self.subTest(case=name):
                build = self.folder("configure-%d" % number)
                done = run("cmake", "-S", SOURCE, "-B", build, *options,
                           *[HIDE[package] for package in hidden])
                if not configures:
                    self.assertNotEqual(done.returncode, 0)
                    for package in hidden:
                        self.assertIn("CMAKE_DISABLE_FIND_PACKAGE_" + package, done.stderr)
                    continue
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                with open(os.path.join(build, "CMakeCache.txt")) as cache:
                    entries = [line for line in cache
                               if not line.startswith(("//", "#", "CMAKE_DISABLE_FIND_PACKAGE_",
                                                       "VELTMOOR_BENCHMARKS:"))]
                for package in hidden:
                    found = [e for e in entries if package.lower() in e.lower()]
                    self.assertEqual(found, [], package + " was looked up")


if __name__ == "__main__":
    unittest.main()
