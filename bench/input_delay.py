#!/usr/bin/env python3
"""input_delay.py -- how long the program takes to end after a quit request
that follows a lot of key input. Two measurements:

  held   on Xvfb, the program held to a slow frame rate by the frame pacer
         preload (--frame-ms, default 36: about 27 frames a second), Right
         held for --seconds (default 30), released, then Escape: seconds
         from Escape to the program's end (once more without the held key)
  burst  in a headless sway, --keys key presses of x (default 5000, 10,000
         key events) typed as fast as wtype goes, then the window's close
         request: seconds from the close request to the program's end

Usage: input_delay.py held|burst PROGRAM [--pacer LIB] [--frame-ms N]
                      [--seconds N] [--keys N]
PROGRAM is the built veltmoor beside its images (build-bench/run/veltmoor); LIB
the frame pacer (build-bench/bench/libveltmoor-frame-pacer.so, which
scripts/bench.sh builds). Relative paths are taken from the current folder.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "lib"))
from wayland_session import wait_for  # noqa: E402
from xsession import Run, XConnection, XServer  # noqa: E402

FIGURE = re.compile(r"^\d+\.\d$")


def held(args):
    def one_run(hold):
        with XServer() as server:
            env = server.env(LD_PRELOAD=args.pacer, VELTMOOR_FRAME_MS=str(args.frame_ms))
            program = Run([args.program], os.path.dirname(args.program), env)
            try:
                x = XConnection(server.display)
                find = lambda: subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--name", "."], env=server.env(),
                    capture_output=True, timeout=10).stdout.split()
                window = wait_for(find, 30, "no window")[0]
                wait_for(lambda: FIGURE.match(x.name(int(window)) or ""), 60, "no figure")
                server.run("xdotool", "windowfocus", "--sync", window)
                rate = x.name(int(window))
                # An unpaced run would measure another thing: say so, not a figure.
                if args.pacer and float(rate) > 2 * 1000.0 / args.frame_ms:
                    sys.exit("the pacer did not hold the program: %s frames a second in the "
                             "title, %.0f expected" % (rate, 1000.0 / args.frame_ms))
                if hold:
                    server.run("xdotool", "keydown", "Right")
                    time.sleep(args.seconds)
                    rate = x.name(int(window))
                    server.run("xdotool", "keyup", "Right")
                sent = time.monotonic()
                server.run("xdotool", "key", "Escape")
                code = program.wait(timeout=600)
                ended = time.monotonic()
                x.close()
                return ended - sent, rate, code
            finally:
                program.stop()

    for hold in (True, False):
        delay, rate, code = one_run(hold)
        print("%s: Escape to end %.2f s (frame rate in the title %s, exit code %s)"
              % ("Right held %d s" % args.seconds if hold else "no key held", delay, rate, code),
              flush=True)


def burst(args):
    from wayland_session import Folder, Program, Sway

    folder = Folder(args.program)
    sway = Sway(folder)
    try:
        program = Program(folder, sway.client_env())
        try:
            windows = lambda: [w for w in sway.windows() if FIGURE.match(w.get("name") or "")]
            wait_for(windows, 60, "no window with a figure")
            began = time.monotonic()
            sway.run("wtype", *(["-k", "x"] * args.keys), timeout=600)
            sent = time.monotonic()
            sway.run("swaymsg", "[app_id=veltmoor]", "kill")
            code = program.wait(timeout=900)
            ended = time.monotonic()
            print("burst of %d presses (%d key events) sent in %.1f s; close request to end "
                  "%.2f s (exit code %s)" % (args.keys, 2 * args.keys, sent - began,
                                             ended - sent, code), flush=True)
        finally:
            program.stop()
    finally:
        sway.close()
        folder.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("held", "burst"))
    parser.add_argument("program")
    parser.add_argument("--pacer", default="")
    parser.add_argument("--frame-ms", type=int, default=36)
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--keys", type=int, default=5000)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    # The program starts in its own folder: a relative preload would not load.
    if args.pacer:
        args.pacer = os.path.abspath(args.pacer)
        if not os.path.isfile(args.pacer):
            sys.exit("no frame pacer at %s (scripts/bench.sh builds it)" % args.pacer)
    held(args) if args.what == "held" else burst(args)


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:  # a wait that gave up: its reason, and exit 1
        sys.exit(str(failure))
