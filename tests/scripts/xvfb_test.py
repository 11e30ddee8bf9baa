#!/usr/bin/env python3
"""The X server starter of the Python scripts (XServer in scripts/e2e_x11.py).

The display it gives answers, at the screen asked for, with -noreset and
without the caller's GDK_SCALE; it ends on leaving a `with` block and with
the process that started it, even one killed outright; a screen Xvfb refuses
and a server that never comes up raise a Failure with nothing left running.
Every wait polls a condition with a deadline.

    tests/scripts/xvfb_test.py SOURCE_DIR
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(sys.argv[1], "scripts"))
from e2e_x11 import Failure, XServer, main_guard, say, wait_for  # noqa: E402

TAG = "xvfb-starter-python"


def running(pid):
    """True while the process runs; a zombie waiting for its parent has ended."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def answers(env):
    return subprocess.call(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL) == 0


def my_servers():
    """Pids of the running Xvfb processes this one started."""
    found = subprocess.run(["pgrep", "-P", str(os.getpid()), "-x", "Xvfb"],
                           stdout=subprocess.PIPE, text=True).stdout
    return [int(pid) for pid in found.split() if running(int(pid))]


def display_and_ends(work):
    os.environ["GDK_SCALE"] = "3"
    with XServer(work, screen="640x480x24") as xserver:
        pid = xserver.process.pid
        if not answers(xserver.env):
            raise Failure(f"{xserver.display} does not answer")
        info = subprocess.run(["xdpyinfo"], env=xserver.env, stdout=subprocess.PIPE,
                              text=True).stdout
        if "dimensions:    640x480 pixels" not in info:
            raise Failure("the screen is not 640x480")
        if "GDK_SCALE" in xserver.env:
            raise Failure("GDK_SCALE reaches the programs")
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            if b"-noreset" not in f.read().split(b"\0"):
                raise Failure("Xvfb runs without -noreset")
        env = xserver.env
    if running(pid) or answers(env):
        raise Failure("the server still runs after the with block")
    say(TAG, f"server {pid} answered at 640x480 with -noreset, no GDK_SCALE; ended with the block")


def ends_with_its_process(source, work):
    holder = subprocess.Popen([sys.executable, "-c", textwrap.dedent("""
        import os, sys
        sys.dont_write_bytecode = True
        sys.path.insert(0, os.path.join(sys.argv[1], "scripts"))
        from e2e_x11 import XServer
        xserver = XServer(sys.argv[2], screen="320x240x24")
        print(xserver.process.pid, xserver.display, flush=True)
        sys.stdin.read()  # until it is killed
        """), source, work], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        line = holder.stdout.readline().split()
        if len(line) != 2:
            raise Failure(f"the holding process said {line}")
        pid, display = int(line[0]), line[1]
        if not answers(dict(os.environ, DISPLAY=display)):
            raise Failure(f"the holder's server on {display} does not answer")
    finally:
        holder.kill()
        holder.wait()
    wait_for("the killed process's server to end", lambda: not running(pid), 10)
    say(TAG, f"the process that started {display} killed with SIGKILL: server {pid} ended")


def refused(work, what, expected, **options):
    try:
        XServer(work, **options)
    except Failure as failure:
        if expected not in str(failure):
            raise Failure(f"{what}: {failure}")
    else:
        raise Failure(f"{what}: no Failure")
    left = my_servers()
    if left:
        raise Failure(f"{what}: Xvfb {left} still runs")
    say(TAG, f"{what}: Failure '{expected}', nothing left running")


def failures(work):
    refused(work, "a screen Xvfb refuses", "ended before it took clients", screen="garbage")
    # An Xvfb that never says its display: given up at the deadline, and ended.
    bin_dir = os.path.join(work, "bin")
    os.mkdir(bin_dir)
    fake, pid_file = os.path.join(bin_dir, "Xvfb"), os.path.join(work, "mute.pid")
    with open(fake, "w") as f:
        f.write(f'#!/bin/sh\necho "$$" >"{pid_file}"\nexec sleep 300\n')
    os.chmod(fake, 0o755)
    path = os.environ["PATH"]
    os.environ["PATH"] = bin_dir + os.pathsep + path
    try:
        refused(work, "a server that never comes up", "did not start in time", timeout=1)
    finally:
        os.environ["PATH"] = path
    with open(pid_file) as f:
        if running(int(f.read())):
            raise Failure("the server that never came up still runs")


def run(source):
    work = tempfile.mkdtemp(prefix="quenpath-xvfb-py.", dir=os.environ.get("TMPDIR", "/tmp"))
    try:
        display_and_ends(work)
        ends_with_its_process(source, work)
        failures(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    sys.exit(main_guard(TAG, lambda: run(sys.argv[1])))
