#!/usr/bin/env python3
"""package_test.py -- the Debian package as scripts/package.sh makes it
(here with GoogleTest and Google Benchmark hidden from the build): its name,
fields and files, lintian's verdict, and the package installed into this
machine with apt-get, started as a user starts it and removed again.

$VELTMOOR_SCRATCH is a folder of the build tree for the package's build,
$VELTMOOR_VERSION the project's version.
Run one case: package_test.py PackageTest.test_build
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
VERSION = os.environ.get("VELTMOOR_VERSION", "")
BUILD = os.path.join(SCRATCH, "build")
# A user's PATH on Debian: /usr/games is on it.
USER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"
EXECUTABLES = ("usr/games/veltmoor", "usr/libexec/veltmoor/veltmoor")


def package():
    return os.path.join(BUILD, "veltmoor_%s_amd64.deb" % VERSION)


def field(name):
    return subprocess.run(["dpkg-deb", "-f", package(), name], check=True, capture_output=True,
                          text=True).stdout.strip()


def apt_get(*args):
    return subprocess.run(["apt-get", "-o", "DPkg::Lock::Timeout=600", "-y", *args],
                          capture_output=True, text=True, timeout=900,
                          env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def simulate(*packages, options=()):
    """The packages apt-get install would bring in (simulated, as apt is
    configured: recommendations on)."""
    done = subprocess.run(["apt-get", "-o", "Debug::NoLocking=1", *options, "-s", "install",
                           *packages], check=True, capture_output=True, text=True, timeout=300)
    return sorted(line.split()[1] for line in done.stdout.splitlines()
                  if line.startswith("Inst "))


def installed_version():
    done = subprocess.run(["dpkg-query", "-W", "-f", "${db:Status-Status} ${Version}", "veltmoor"],
                          capture_output=True, text=True)
    return done.stdout if done.returncode == 0 else ""


class PackageTest(unittest.TestCase):

    def setUp(self):
        self.assertTrue(SCRATCH and os.path.isabs(SCRATCH) and VERSION,
                        "set VELTMOOR_SCRATCH and VELTMOOR_VERSION")

    def test_build(self):
        shutil.rmtree(SCRATCH, ignore_errors=True)
        done = subprocess.run([os.path.join(SOURCE, "scripts", "package.sh"), BUILD,
                               "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                               "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"],
                              capture_output=True, text=True, timeout=900)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(glob.glob(os.path.join(BUILD, "*.deb")), [package()])

    def test_contents(self):
        self.assertEqual((field("Package"), field("Version"), field("Architecture")),
                         ("veltmoor", VERSION, "amd64"))
        self.assertEqual(field("Section"), "games")
        # From dpkg-shlibdeps: the libraries the program links, by package.
        depends = {d.split()[0] for d in field("Depends").replace("|", ",").split(",")}
        self.assertLessEqual({"libc6", "libgl1", "libglu1-mesa", "libsdl2-2.0-0"}, depends)
        # What helps on Wayland desktops beyond the libraries, only suggested
        # (an install brings nothing for it): the title bar from libdecor's
        # plugin, and zenity, with which SDL draws message boxes there.
        self.assertEqual(field("Recommends"), "")
        suggests = {r.split()[0] for r in field("Suggests").split(",")}
        self.assertEqual(suggests, {"libdecor-0-plugin-1-cairo", "zenity"})
        listing = subprocess.run(["dpkg-deb", "-c", package()], check=True, capture_output=True,
                                 text=True).stdout.splitlines()
        files = {}
        for line in listing:
            mode, owner, _, _, _, path = line.split(None, 5)
            self.assertEqual(owner, "root/root", path)
            if not mode.startswith("d"):
                files[path[2:]] = mode
        self.assertEqual(sorted(files), ["usr/" + p for p in layout.files(bindir="games")])
        for path, mode in files.items():
            self.assertEqual(mode, "-rwxr-xr-x" if path in EXECUTABLES else "-rw-r--r--", path)

    def test_lintian(self):
        done = subprocess.run(["lintian", "--fail-on", "error,warning", package()],
                              capture_output=True, text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertNotRegex(done.stdout, r"(?m)^[EW]:", "errors or warnings")

    def test_installs_light(self):
        """apt-get install as the README writes it (recommendations on, as
        apt's default is) brings the package alone to a machine with the run
        set, and only the libraries it links to one with just a minimal
        Debian ($VELTMOOR_MINBASE_STATUS: the dpkg status of a debootstrap
        --variant=minbase tree) and the run set."""
        plan = simulate(package())
        self.assertEqual(plan, ["veltmoor"], "on this machine")
        status = os.environ.get("VELTMOOR_MINBASE_STATUS", "")
        if not status:
            self.skipTest("no minimal Debian tree (set VELTMOOR_MINBASE_STATUS)")
        run_set = subprocess.run([os.path.join(SOURCE, "scripts", "deps.sh"), "--list", "run"],
                                 check=True, capture_output=True, text=True).stdout.split()
        # Without recommendations, as deps.sh installs the set (the package
        # recommends nothing, as test_contents checks).
        options = ["-o", "Dir::State::status=" + status, "--no-install-recommends"]
        alone = set(simulate(*run_set, options=options))
        added = set(simulate(*run_set, package(), options=options)) - alone
        self.assertEqual(added, {"veltmoor"})

    def test_installs_and_starts(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package takes root")
        # Someone's own install is not ours to replace.
        self.assertEqual(installed_version(), "",
                         "veltmoor is installed on this machine: remove it first "
                         "(as root: apt-get purge veltmoor)")
        done = apt_get("install", package())
        self.addCleanup(apt_get, "purge", "veltmoor")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(installed_version(), "installed " + VERSION)
        # Typed in a terminal in /, found on the user's PATH.
        version = subprocess.run(["veltmoor", "--version"], cwd="/", capture_output=True,
                                 text=True, env=dict(os.environ, PATH=USER_PATH), timeout=30)
        self.assertEqual(version.stdout.splitlines()[0], "veltmoor %s" % VERSION)
        self.assertTrue(is_textured(show(self, ["veltmoor"], "/", PATH=USER_PATH)),
                        "the star walls are untextured")
        done = apt_get("purge", "veltmoor")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(installed_version(), "")
        for path in layout.files(bindir="games"):
            self.assertFalse(os.path.exists("/usr/" + path), path)


if __name__ == "__main__":
    unittest.main()
