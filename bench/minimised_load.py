#!/usr/bin/env python3
"""minimised_load.py PROGRAM [SECONDS] -- what a minimised window costs the
desktop: the program on an Xvfb with openbox, minimised, for SECONDS
(default 10): the window's title changes a second (xprop -spy) and the CPU
of the X server, the window manager and the program, in percent of one core
(utime + stime from /proc over the same span). The program is started in its
own folder, among its images.
Example: bench/minimised_load.py build/run/veltmoor
"""

import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "lib"))

from xsession import XConnection, XServer  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """utime + stime of a process, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def wait_for(what, test, timeout=20):
    deadline = time.monotonic() + timeout
    while not test():
        if time.monotonic() > deadline:
            sys.exit("minimised_load.py: " + what)
        time.sleep(0.1)


def main():
    program = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    with XServer() as server:
        x = XConnection(server.display)
        x.watch_maps()
        veltmoor = subprocess.Popen([program], cwd=os.path.dirname(program), env=server.env(),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        manager = None
        try:
            mapped = x.next_mapped(timeout=20)
            if not mapped:
                sys.exit("minimised_load.py: no window")
            window = str(mapped[0])
            manager = subprocess.Popen(["openbox", "--sm-disable"], env=server.env(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for("openbox did not start", lambda: "window id" in server.run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK").decode())

            def iconic():
                if "Iconic" in server.run("xprop", "-id", window, "WM_STATE").decode():
                    return True
                server.run("xdotool", "windowminimize", window)
                return False
            wait_for("the window was not minimised", iconic)
            time.sleep(1)
            pids = {"Xvfb": server.process.pid, "openbox": manager.pid, "veltmoor": veltmoor.pid}
            with tempfile.TemporaryFile() as names:
                spy = subprocess.Popen(["xprop", "-spy", "-id", window, "WM_NAME"],
                                       env=server.env(), stdout=names, stderr=subprocess.DEVNULL)
                before = {name: cpu_seconds(pid) for name, pid in pids.items()}
                began = time.monotonic()
                time.sleep(seconds)
                after = {name: cpu_seconds(pid) for name, pid in pids.items()}
                span = time.monotonic() - began
                spy.terminate()
                spy.wait()
                names.seek(0)
                changes = len(names.read().splitlines()) - 1
            print("minimised %.1f s: title changes %.1f/s (xprop -spy; it may fall behind)"
                  % (span, changes / span))
            for name in pids:
                print("  %-8s %5.1f %% of a core" % (name, 100 * (after[name] - before[name]) / span))
        finally:
            x.close()
            veltmoor.kill()
            veltmoor.wait()
            if manager:
                manager.kill()
                manager.wait()


if __name__ == "__main__":
    main()
