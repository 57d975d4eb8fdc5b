#!/usr/bin/env python3
"""fresh_build_test.py -- the source tree configured and built afresh, as
the README's commands do it: a build made as scripts/run.sh makes it
installs completely and uses only files of the Debian packages that
scripts/deps.sh's run set brings onto a fresh Debian 12; a build for another layout (the program in lib/),
staged with DESTDIR and then moved, still starts; and a build without tests
configures with neither GoogleTest nor Google Benchmark to be found.

Hiding the test libraries: CMAKE_DISABLE_FIND_PACKAGE_<name> makes every
find_package of them find nothing, and a REQUIRED one a configure error (the
control case shows it biting); the cache must then name neither, so no
other lookup found them either.

$VELTMOOR_SCRATCH is a folder of the build tree these builds may use.
Run one case: fresh_build_test.py FreshBuildTest.test_run_sh_build
"""

import glob
import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

import layout  # noqa: E402
from started import is_textured, show  # noqa: E402

SOURCE = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRATCH = os.environ.get("VELTMOOR_SCRATCH", "")
HIDE = {"GTest": "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
        "benchmark": "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"}


def deps_list(*sets):
    """The packages of scripts/deps.sh's sets."""
    done = subprocess.run([os.path.join(SOURCE, "scripts", "deps.sh"), "--list", *sets],
                          capture_output=True, text=True, check=True)
    return done.stdout.split()


def fresh_machine_status(path):
    """Writes a dpkg status file of a fresh Debian 12 (minbase): the
    required and essential packages and what they depend on, as apt
    resolves them from nothing, each entry as the package lists give it."""
    query = subprocess.run(["dpkg-query", "-W", "-f=${Package} ${Priority} ${Essential}\n"],
                           capture_output=True, text=True, check=True).stdout
    base = [f[0] for f in (line.split() for line in query.splitlines())
            if len(f) > 1 and (f[1] == "required" or f[2:] == ["yes"])]
    empty = path + ".empty"
    open(empty, "w").close()
    plan = apt_plan(empty, base)
    shown = subprocess.run(["apt-cache", "show", *["%s=%s" % item for item in plan.items()]],
                           capture_output=True, text=True, check=True).stdout
    entries = [e for e in shown.split("\n\n") if e.strip()]
    with open(path, "w") as f:
        for entry in entries:
            first, rest = entry.strip().split("\n", 1)
            f.write(first + "\nStatus: install ok installed\n" + rest + "\n\n")
    return set(plan)


def apt_plan(status, packages):
    """The packages apt would bring (name: version) onto a machine with
    that dpkg status, without recommends; fails when it cannot."""
    done = subprocess.run(["apt-get", "-o", "Dir::State::status=" + status,
                           "-o", "Debug::NoLocking=1", "--no-install-recommends",
                           "-s", "install", *packages], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError("apt-get cannot install " + " ".join(packages) + ":\n" +
                             done.stdout + done.stderr)
    plan = {}
    for line in done.stdout.splitlines():
        if line.startswith("Inst "):
            words = line.split()
            plan[words[1]] = words[2].strip("(")
    return plan


def files_used(build):
    """Files outside the build that a build of the program read: the
    headers in its compilers' dependency files, the libraries on its link
    lines, the tools that ran."""
    used = set()
    for depfile in glob.glob(os.path.join(build, "**", "*.o.d"), recursive=True):
        with open(depfile) as f:
            text = f.read().replace("\\\n", " ")
        used.update(word for word in text.split()[1:] if word.startswith("/"))
    for link in glob.glob(os.path.join(build, "**", "link.txt"), recursive=True):
        with open(link) as f:
            used.update(word for word in f.read().split() if word.startswith("/usr/"))
    for tool in ("cmake", "make", "c++", "cc", "ld", "gzip"):
        used.add(shutil.which(tool))
    return {path for path in used if not path.startswith((build, SOURCE))}


def owning_packages(paths):
    """Each path's Debian package, found by its own name, its real path or,
    on a merged /usr, its /lib twin; a path no package owns maps to None."""
    candidates = {}
    for path in paths:
        names = {path, os.path.realpath(path)}
        names |= {n[len("/usr"):] for n in list(names) if n.startswith("/usr/")}
        candidates[path] = names
    every = sorted(set().union(*candidates.values()))
    done = subprocess.run(["dpkg-query", "-S", *every], capture_output=True, text=True)
    owner_of = {}
    for line in done.stdout.splitlines():
        packages, _, name = line.partition(": ")
        owner_of[name] = packages.split(",")[0].split(":")[0].strip()
    return {path: next((owner_of[n] for n in sorted(names) if n in owner_of), None)
            for path, names in candidates.items()}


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
        """scripts/run.sh configures without tests and builds only the
        program's target; an install from that build is complete. The run
        set installs on a fresh Debian 12 (simulated against its package
        database) without the test libraries, and every header, library
        and tool the build used belongs to a package it brings."""
        folder = self.folder("run-sh")
        build = os.path.join(folder, "build")
        prefix = os.path.join(folder, "prefix")
        with open(os.path.join(SOURCE, "scripts", "run.sh")) as f:
            self.assertIn('cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF\n', f.read())
        base = fresh_machine_status(os.path.join(folder, "status"))
        plan = set(apt_plan(os.path.join(folder, "status"), deps_list("run")))
        for package in ("libgtest-dev", "libbenchmark-dev", "clang", "valgrind", "wine64",
                        "g++-mingw-w64-x86-64", "sway", "weston"):
            self.assertNotIn(package, plan)
        self.step("cmake", "-S", SOURCE, "-B", build, "-DBUILD_TESTING=OFF",
                  *HIDE.values(), "-DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON")
        self.step("cmake", "--build", build, "--target", "veltmoor")
        owners = owning_packages(files_used(build))
        self.assertGreater(len(owners), 50)  # the depfiles were found
        foreign = {path: owner for path, owner in owners.items() if owner not in plan | base}
        self.assertEqual(foreign, {}, "files of packages the run set does not bring")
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
            self.assertIn("\nExec=/opt/veltmoor/bin/veltmoor --from-menu\n", f.read())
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
