#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs a command on a fresh Xvfb screen under the openbox window manager.

Usage: run-under-wm.py WIDTHxHEIGHT COMMAND [ARG...]

The command gets DISPLAY and QT_QPA_PLATFORM=xcb; everything else (QT_SCALE_FACTOR, the
scratch home) it takes from the caller. Its exit status is this script's.
"""

import os
import subprocess
import sys
import time


def main():
    size, command = sys.argv[1], sys.argv[2:]
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size + "x24", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    wm = None
    try:
        with os.fdopen(read_fd) as r:
            display = r.readline().strip()
        if not display:
            print("run-under-wm: Xvfb did not start", file=sys.stderr)
            return 1
        env["DISPLAY"] = ":" + display
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        # The window manager is ready once it has announced itself on the root window.
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                break
            time.sleep(0.05)
        else:
            print("run-under-wm: openbox did not start", file=sys.stderr)
            return 1
        env["QT_QPA_PLATFORM"] = "xcb"
        return subprocess.run(command, env=env, timeout=100).returncode
    finally:
        for proc in (wm, xvfb):
            if proc and proc.poll() is None:
                proc.kill()
                proc.wait(timeout=5)


if __name__ == "__main__":
    sys.exit(main())
