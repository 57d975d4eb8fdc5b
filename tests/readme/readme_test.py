#!/usr/bin/env python3
"""readme_test.py -- the README's commands, run as a new user runs them: in
a copy of the source tree (its tracked and new files, no build folders), in
the README's order, each from the top folder as written, with a home folder
of its own and no display unless the command's way of running brings an X
server. Every command the README shows (its indented blocks, and code spans
that start with a command) is either in RUN, with the way it is checked, or
in SKIPPED, with the reason; one in neither fails, and so does an entry the
README no longer has.

The size table of "What it installs" is checked too: its rows are the sets
the scripts ask scripts/deps.sh for, and, where a minimal Debian tree is at
hand ($VELTMOOR_MINBASE_STATUS: the dpkg status file of a `debootstrap
--variant=minbase bookworm` tree), its figures are what
tools/package_sizes.sh measures.

$VELTMOOR_SCRATCH is an empty folder to work in (the copy is made there).
Run one case: readme_test.py ReadmeTest.test_commands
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
from xsession import XServer  # noqa: E402

SOURCE = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRATCH = os.environ.get("VELTMOOR_SCRATCH", "")
FIGURE = r"^[0-9]+\.[0-9]$"

# The way each command runs, in README order (a command may appear more
# than once; it runs where it first appears):
#   exits0      finishes by itself with exit code 0
#   screenshot  the no-display run of run.sh: exit 0 and the screenshot saved
#   window      runs until Escape: on an X server of its own, a window whose
#               title shows the rate, then Escape and exit code 0
#   transcript  a "$ " line of an example: its output is the README's, with
#               every figure free (on an X server, as the README says)
#   unchanged   exit 0, and the files it writes (UNCHANGED) are the same
#               bytes as those committed
RUN = {
    "scripts/capture-views.sh": "unchanged",
    "scripts/renew-references.sh": "unchanged",
    "scripts/run.sh": "screenshot",
    "build/run/veltmoor": "window",
    "scripts/deps.sh": "exits0",
    "build/run/veltmoor --help": "exits0",
    "build/run/veltmoor --info --fps --frames 300": "transcript",
    "build/run/veltmoor -h": "transcript",
    "build/run/veltmoor --frames 1000": "exits0",
    "cmake --install build --prefix ~/.local": "exits0",
    "veltmoor": "window",
    "veltmoor --help": "exits0",
    "veltmoor --version": "exits0",
    "cmake -S . -B build -DCMAKE_INSTALL_LIBEXECDIR=lib": "exits0",
    "cmake -S . -B build -DBUILD_TESTING=OFF": "exits0",
    "cmake --build build --target uninstall": "exits0",
    "SDL_VIDEODRIVER=x11 veltmoor": "window",
    "scripts/build-windows.sh": "exits0",
    "cd build-windows/veltmoor-1.0.0-windows-x64 && wine veltmoor.exe": "window",
}

UNCHANGED = {
    "scripts/capture-views.sh": "docs/images",
    "scripts/renew-references.sh": "tests/visual/reference",
}

SKIPPED = {
    "tools/package_sizes.sh STATUS SET...": "a form with placeholders; test_size_table runs it",
    "debootstrap --variant=minbase bookworm": "downloads a whole system; test_size_table uses "
                                              "such a tree where one is given",
    "apt-get install debootstrap": "changes this machine's packages",
    "scripts/run-web.sh": "builds the browser version (minutes) and serves until Ctrl+C; "
                          "tests/web",
    "scripts/run-web.sh PORT": "as scripts/run-web.sh",
    "scripts/build-web.sh": "minutes of emscripten; tests/web uses its build",
    "scripts/test.sh": "the whole suite, this test among it",
    "npm ci": "a step of scripts/test.sh",
    "ctest --test-dir build -R wayland": "needs the test build of scripts/test.sh",
    "ctest --test-dir build -R web": "needs the test build of scripts/test.sh",
    "ctest --test-dir build -R NAME": "a form with a placeholder; needs scripts/test.sh's build",
    ".ci/run": "scripts/test.sh, as CI runs it",
    "scripts/fuzz.sh [SECONDS]": "a form with a placeholder; 30 minutes by default",
    "scripts/soak.sh [--seconds N]": "a form with a placeholder; five minutes by default",
    "scripts/memcheck.sh": "valgrind runs for minutes; e2e.memcheck",
    "cmake --install build": "installs into this machine's /usr/local (as root); the "
                             "install tests install the same rules into a folder",
    "scripts/package.sh": "a build of its own and lintian (minutes); install.package.*",
    "apt-get install ./build-deb/veltmoor_*.deb": "changes this machine's packages; "
                                                  "install.package.installs_and_starts",
    "apt-get remove veltmoor": "as the line before",
    "/usr/games/veltmoor": "needs the package installed",
    "apt-get install libdecor-0-plugin-1-cairo": "changes this machine's packages",
    "apt-get install zenity": "changes this machine's packages",
    "SDL_VIDEODRIVER=wayland veltmoor": "needs a Wayland compositor; tests/wayland",
    "journalctl -t veltmoor": "reads this machine's system log; install.program_failure_logged "
                              "sees what the launcher gives it",
    "bench/wine_beside_linux.py build/run/veltmoor "
    "build-windows/veltmoor-1.0.0-windows-x64/veltmoor.exe": "rounds of both programs "
                                                             "(minutes)",
    "scripts/bench.sh": "the benchmarks (many minutes)",
    "scripts/bench-web.sh": "the browser benchmarks in two engines (minutes)",
    "bench/input_delay.py held build-bench/run/veltmoor "
    "--pacer build-bench/bench/libveltmoor-frame-pacer.so": "30 s held twice, after "
                                                             "scripts/bench.sh",
    "bench/input_delay.py burst build/run/veltmoor": "10,000 key events in sway (minutes)",
}

# A code span is a command when its first word (past VAR=value settings) is
# one of these, a program a build makes, or an executable file of the tree.
# A tool's name alone ("as root it runs `apt-get` itself") names it, and
# runs nothing.
COMMAND_WORDS = {"cmake", "ctest", "apt-get", "cd", "wine", "veltmoor", "debootstrap", "npm",
                 "dpkg", "sudo", "make", "python3", "git", "journalctl"}
BUILT_PROGRAM = re.compile(r"^(\./)?build[^/ ]*/([^ ]*/)?[^./ ]+$|^/usr/games/veltmoor$")


def is_command(text):
    words = text.split()
    while words and re.match(r"^[A-Z_][A-Z0-9_]*=", words[0]):
        words = words[1:]
    if not words:
        return False
    first = words[0]
    if first in COMMAND_WORDS and (len(words) > 1 or first == "veltmoor"):
        return True
    if BUILT_PROGRAM.match(first):
        return True
    path = os.path.join(SOURCE, first)
    return "/" in first and os.path.isfile(path) and os.access(path, os.X_OK)


def readme_commands(text):
    """The README's commands in order, each (command, example output lines
    or None), without repeats."""
    found = []
    lines = text.splitlines()
    index = 0
    while index < len(lines):
        line = lines[index]
        block_starts = line.startswith("    ") and (index == 0 or not lines[index - 1].strip())
        if block_starts and not line.lstrip().startswith(("-", "|", "*")):
            block = []
            while index < len(lines) and (lines[index].startswith("    ") or
                                          not lines[index].strip()):
                block.append(lines[index][4:])
                index += 1
            while block and not block[-1].strip():
                block.pop()
            if any(b.startswith("$ ") for b in block):
                for b in block:
                    if b.startswith("$ "):
                        found.append((b[2:], []))
                    elif found:
                        found[-1][1].append(b)
            else:
                found += [(b.strip(), None) for b in block if b.strip()]
            continue
        for span in re.findall(r"`([^`]+)`", line):
            if is_command(span):
                found.append((span, None))
        index += 1
    seen, ordered = set(), []
    for command, output in found:
        if command not in seen:
            seen.add(command)
            ordered.append((command, output))
    return ordered


def figures_free(lines):
    return [re.sub(r"\d+(\.\d+)*", "#", line.rstrip()) for line in lines]


class ReadmeTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            cls.readme = f.read()

    def test_every_command_run_or_skipped(self):
        """Each README command is run or skipped with a reason, and each
        entry of the two lists is still in the README."""
        commands = [c for c, _ in readme_commands(self.readme)]
        neither = [c for c in commands if c not in RUN and c not in SKIPPED]
        self.assertEqual(neither, [], "README commands neither run nor listed as skipped "
                                      "(add each to RUN or SKIPPED in %s)" % __file__)
        gone = [c for c in list(RUN) + list(SKIPPED) if c not in commands]
        self.assertEqual(gone, [], "entries for commands the README no longer has")

    def test_commands(self):
        self.assertTrue(SCRATCH and os.path.isabs(SCRATCH), "set VELTMOOR_SCRATCH")
        shutil.rmtree(SCRATCH, ignore_errors=True)
        tree, home = os.path.join(SCRATCH, "veltmoor"), os.path.join(SCRATCH, "home")
        os.makedirs(home)
        copy_tree(tree)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "WINEPREFIX",
                            "XDG_RUNTIME_DIR")}
        env.update(HOME=home, PATH=os.path.join(home, ".local", "bin") + os.pathsep
                   + env.get("PATH", "/usr/bin:/bin"))
        for command, output in readme_commands(self.readme):
            way = RUN.get(command)
            if way is None:
                continue
            with self.subTest(command=command):
                started = time.monotonic()
                check = getattr(self, "check_" + way)
                check(command, output, tree, env)
                print("%5.1f s  %s" % (time.monotonic() - started, command), flush=True)

    def run_command(self, command, tree, env, timeout):
        done = subprocess.run(["bash", "-c", command], cwd=tree, env=env, capture_output=True,
                              text=True, timeout=timeout, stdin=subprocess.DEVNULL)
        return done

    def check_exits0(self, command, output, tree, env):
        timeout = 600 if command.startswith("scripts/") else 120
        if command.startswith("build/run/veltmoor"):
            # The program's runs need a display; the rest need none.
            with XServer() as server:
                done = self.run_command(command, tree, dict(env, DISPLAY=server.display),
                                        timeout)
        else:
            done = self.run_command(command, tree, env, timeout)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def check_unchanged(self, command, output, tree, env):
        done = self.run_command(command, tree, env, 600)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        changed = subprocess.run(["git", "status", "--porcelain", "--", UNCHANGED[command]],
                                 cwd=tree, capture_output=True, text=True, check=True).stdout
        self.assertEqual(changed, "", "files it wrote differ from those committed")

    def check_screenshot(self, command, output, tree, env):
        done = self.run_command(command, tree, env, 900)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("No display found", done.stdout)
        shot = os.path.join(tree, "build", "veltmoor-screenshot.png")
        self.assertTrue(os.path.getsize(shot) > 1000, "no screenshot")

    def check_transcript(self, command, output, tree, env):
        with XServer() as server:
            done = self.run_command(command, tree, dict(env, DISPLAY=server.display), 120)
        said = (done.stdout + done.stderr).splitlines()
        self.assertEqual(figures_free(said), figures_free(output))

    def check_window(self, command, output, tree, env):
        with XServer() as server, tempfile.TemporaryFile() as errors:
            process = subprocess.Popen(["bash", "-c", command], cwd=tree,
                                       env=dict(env, DISPLAY=server.display),
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=errors, start_new_session=True)
            try:
                window = None
                deadline = time.monotonic() + 90
                while not window and process.poll() is None and time.monotonic() < deadline:
                    found = subprocess.run(["xdotool", "search", "--name", FIGURE],
                                           env=server.env(), capture_output=True, text=True)
                    window = found.stdout.split()[:1]
                    time.sleep(0.2)
                errors.seek(0)
                self.assertTrue(window, "no window with the rate in its title\n"
                                + errors.read().decode("utf-8", "replace"))
                subprocess.run(["xdotool", "windowfocus", "--sync", window[0], "key", "Escape"],
                               env=server.env(), timeout=30)
                self.assertEqual(process.wait(timeout=60), 0)
            finally:
                if process.poll() is None:
                    os.killpg(process.pid, 9)
                    process.wait()

    def test_size_table(self):
        """The rows are the sets the scripts ask for; with a minimal tree, the
        figures are what tools/package_sizes.sh measures."""
        asked = {}
        scripts = os.path.join(SOURCE, "scripts")
        for name in sorted(os.listdir(scripts)):
            if not name.endswith(".sh") or name == "deps.sh":
                continue
            with open(os.path.join(scripts, name)) as f:
                for line in f:
                    call = re.match(r'^\s*"\$\w+/scripts/deps.sh"(.*)$', line)
                    if call:
                        asked.setdefault(" ".join(call.group(1).split()) or "run",
                                         []).append(name)
        rows = re.findall(r"^\| `([a-z ]+)` \(([^)]*)\) \| (\d+) \| (\d+) MB \| (\d+) MB \|$",
                          self.readme, re.M)
        self.assertTrue(rows, "no size table")
        table = {sets: (scripts_named, figures) for sets, scripts_named, *figures in rows}
        self.assertEqual(sorted(table), sorted(asked), "the table's sets against the scripts'")
        for sets, (named, _) in table.items():
            self.assertEqual(sorted(re.findall(r"[\w-]+\.sh", named)), sorted(asked[sets]), sets)
        status = os.environ.get("VELTMOOR_MINBASE_STATUS", "")
        if not status:
            self.skipTest("no minimal Debian tree (set VELTMOOR_MINBASE_STATUS)")
        measured = {}
        for sets in table:
            line = subprocess.run([os.path.join(SOURCE, "tools", "package_sizes.sh"), status,
                                   *sets.split()], check=True, capture_output=True, text=True,
                                  timeout=600).stdout
            measured[sets] = list(re.findall(r"\d+", line.split(":", 1)[1])[:3])
        self.assertEqual({s: f for s, (_, f) in table.items()}, measured)


def copy_tree(destination):
    """The source tree as a clone would have it, with the files not yet
    committed (git's tracked and untracked files, ignored ones left out), in
    a repository of its own."""
    listed = subprocess.run(["git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], capture_output=True, timeout=60)
    if listed.returncode == 0:
        names = [n for n in listed.stdout.decode().split("\0") if n]
    else:
        names = []
        for folder, folders, files in os.walk(SOURCE):
            folders[:] = [d for d in folders if not d.startswith(("build", "."))]
            names += [os.path.relpath(os.path.join(folder, f), SOURCE) for f in files]
    for name in names:
        source = os.path.join(SOURCE, name)
        if not os.path.lexists(source):
            continue  # deleted, not yet committed
        target = os.path.join(destination, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target, follow_symlinks=False)
    # A repository of its own, as a clone is: what a command changes shows.
    git = ["git", "-C", destination, "-c", "user.name=readme test",
           "-c", "user.email=readme@veltmoor.example"]
    subprocess.run(git[:3] + ["init", "-q"], check=True, timeout=60)
    subprocess.run(git + ["add", "-A"], check=True, timeout=120)
    subprocess.run(git + ["commit", "-q", "-m", "copy"], check=True, timeout=120)


if __name__ == "__main__":
    unittest.main()
