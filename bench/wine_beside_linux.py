#!/usr/bin/env python3
"""wine_beside_linux.py LINUX_PROGRAM WINDOWS_EXE [ROUNDS] -- the Windows
program under Wine beside the Linux program, on one Xvfb with openbox,
alternating, ROUNDS times each (default 3): seconds from launch to the
visible window and to the title's first figure, the median title figure
over six seconds, and seconds from Escape to exit. Each program is started
in its own folder, among its images.

Wine runs in a fresh prefix made here (tests/wine/wine_prefix.sh), so the
first Wine round includes the start of the prefix's desktop process; with
--cold the prefix's server is ended before every Wine round.
Example: bench/wine_beside_linux.py build/run/veltmoor \\
    build-windows/veltmoor-1.0.0-windows-x64/veltmoor.exe
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(root, "tests", "lib"))

from xsession import XConnection, XServer  # noqa: E402

FIGURE = re.compile(r"^\d+\.\d$")
PREFIX_SCRIPT = os.path.join(root, "tests", "wine", "wine_prefix.sh")


def visible_window(env, pid, deadline):
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               env=env, capture_output=True, timeout=10).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.01)
    raise RuntimeError("no window within the time allowed")


def one_round(x, env, command, folder):
    """(to window, to first figure, median figure, Escape to exit) in seconds."""
    start = time.monotonic()
    program = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = visible_window(env, program.pid, start + 60)
        shown = time.monotonic() - start
        while not FIGURE.match(x.name(window) or ""):
            time.sleep(0.002)
        first = time.monotonic() - start
        figures, last, end = [], None, time.monotonic() + 6
        while time.monotonic() < end:
            title = x.name(window)
            if title != last and FIGURE.match(title or ""):
                figures.append(float(title))
            last = title
            time.sleep(0.01)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=env, timeout=10)
        subprocess.run(["xdotool", "key", "Escape"], env=env, timeout=10)
        asked = time.monotonic()
        program.wait(timeout=20)
        return shown, first, statistics.median(figures), time.monotonic() - asked
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def main():
    args = [a for a in sys.argv[1:] if a != "--cold"]
    cold = "--cold" in sys.argv[1:]
    if len(args) not in (2, 3):
        sys.exit(__doc__)
    linux, exe = os.path.abspath(args[0]), os.path.abspath(args[1])
    rounds = int(args[2]) if len(args) == 3 else 3
    work = tempfile.mkdtemp(prefix="veltmoor-wine-bench-")
    prefix = os.path.join(work, "prefix")
    try:
        subprocess.run([PREFIX_SCRIPT, "start", prefix], check=True, timeout=400)
        with XServer() as server:
            env = server.env(WINEPREFIX=prefix, WINEDEBUG="-all")
            manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            x = XConnection(server.display)
            programs = (("linux", [linux], os.path.dirname(linux)),
                        ("wine", ["wine", exe], os.path.dirname(exe)))
            for _ in range(rounds):
                for name, command, folder in programs:
                    if name == "wine" and cold:
                        subprocess.run(["wineserver", "-k"], env=env, timeout=30,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    result = one_round(x, env, command, folder)
                    print("%-5s window %.2f s, first figure %.2f s, title %.1f /s, "
                          "Escape to exit %.2f s" % ((name,) + result), flush=True)
            x.close()
            manager.terminate()
            manager.wait()
    finally:
        subprocess.run([PREFIX_SCRIPT, "stop", prefix], timeout=120)
        shutil.rmtree(work, True)


if __name__ == "__main__":
    main()
