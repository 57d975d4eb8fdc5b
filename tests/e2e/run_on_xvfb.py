#!/usr/bin/env python3
"""run_on_xvfb.py COMMAND [ARG...] -- runs a command on an X server of its
own and returns the command's exit code; the server is killed afterwards."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from xsession import XServer  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: run_on_xvfb.py COMMAND [ARG...]")
    with XServer() as server:
        return subprocess.run(sys.argv[1:], env=server.env()).returncode


if __name__ == "__main__":
    sys.exit(main())
