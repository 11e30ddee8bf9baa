#!/usr/bin/env python3
"""How the real program ends from outside, in a real X window.

SIGTERM, SIGINT and SIGHUP end it within one second with exit code 0 through
its normal shut-down (nothing on standard error), also in the middle of busy
frames; while a message box holds it, a signal to the program alone ends it
through the half-second grace timer and takes the box along, and Ctrl-C (the
whole process group) ends the box and then the program. The window destroyed
by another program, the connection killed, or the X server gone ends it
within two seconds with exit code 0 and one line on standard error.

    scripts/e2e-window-ends.py path/to/quenpath
"""

import os
import shutil
import signal
import sys
import time

# The helper module sits beside this script; no bytecode in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_x11 import (Failure, Program, XServer, count, main_guard, say,  # noqa: E402
                     wait_for, work_dir)

TAG = "e2e-window-ends"
SIGNAL_LIMIT = 1.0  # seconds from a signal to the exit
GONE_LIMIT = 2.0  # seconds from the window or the display going away to the exit
GRACE_LINE = "did not reach its shut-down"
PANEL_HEAD = (1000, 820, 200, 130)  # the SYSTEM panel: lit from the first frame


def start(path, xserver, work):
    program = Program(path, xserver, work)
    program.wait_window()
    x, y, _, _ = program.geometry()
    program.origin = (x, y)
    wait_for("the first frame", lambda: count(xserver.grab(x + PANEL_HEAD[0], y + PANEL_HEAD[1],
                                                           *PANEL_HEAD[2:]), "lit") > 200, 15)
    return program


def make_busy(program, xserver):
    """A few houses and F held: the end comes while tours are drawn and evolved."""
    ox, oy = program.origin
    for hx, hy in ((200, 200), (700, 300), (400, 700)):
        xserver.xdotool("mousemove", "--sync", ox + hx, oy + hy)
        xserver.xdotool("mousedown", 1)
        wait_for(f"a house at {hx},{hy}",
                 lambda: count(xserver.grab(ox + hx - 12, oy + hy - 14, 24, 24), "lit") > 150, 10)
        xserver.xdotool("mouseup", 1)
    xserver.xdotool("mousemove", "--sync", ox + 1080, oy + 600)
    xserver.xdotool("keydown", "f")


def finish(program, limit, started_at):
    code = program.wait_exit(10)
    elapsed = time.monotonic() - started_at
    if code is None:
        raise Failure(f"the program still runs 10 s later:\n{program.output()}")
    if code != 0:
        raise Failure(f"exit code {code}:\n{program.output()}")
    if elapsed > limit:
        raise Failure(f"the program took {elapsed:.2f} s to end (limit {limit} s)")
    return elapsed


def new_lines(program, before):
    return program.output()[len(before):].splitlines()


def end_by_signal(path, xserver, work, sig, busy):
    program = start(path, xserver, work)
    try:
        if busy:
            make_busy(program, xserver)
        before = program.output()
        t0 = time.monotonic()
        os.kill(program.pid, sig)
        elapsed = finish(program, SIGNAL_LIMIT, t0)
        lines = new_lines(program, before)
        if lines:
            raise Failure(f"not the normal shut-down; the program printed: {lines}")
        say(TAG, f"{signal.Signals(sig).name}{' while busy' if busy else ''}: exit code 0 "
                 f"after {elapsed * 1000:.0f} ms, normal shut-down")
    finally:
        xserver.xdotool("keyup", "f", check=False)
        program.stop()


def processes_running(executable):
    """Pids of the processes running this executable file (the box is a fork)."""
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == executable:
                    pids.append(int(entry))
            except OSError:
                pass
    return pids


def end_in_message_box(path, xserver, work, whole_group):
    # Without its pack beside it the program shows "Can't load graphics."
    alone = os.path.join(work, "alone")
    os.makedirs(alone, exist_ok=True)
    copy = os.path.join(alone, os.path.basename(path))
    shutil.copy2(path, copy)
    program = Program(copy, xserver, work)
    try:
        program.wait_window()
        wait_for("the message box", lambda: xserver.windows("^Error$"), 30)
        before = program.output()
        t0 = time.monotonic()
        if whole_group:
            os.killpg(program.pid, signal.SIGINT)
        else:
            os.kill(program.pid, signal.SIGTERM)
        elapsed = finish(program, SIGNAL_LIMIT, t0)
        wait_for("the box to go", lambda: not xserver.windows("^Error$"), 2)
        wait_for("no process of the program left",
                 lambda: not processes_running(os.path.realpath(copy)), 2)
        lines = new_lines(program, before)
        grace = any(GRACE_LINE in line for line in lines)
        if whole_group and grace:
            raise Failure(f"Ctrl-C did not end the box at once: {lines}")
        if not whole_group and not grace:
            raise Failure(f"no line from the grace timer: {lines}")
        how = ("Ctrl-C (SIGINT to the group)" if whole_group else "SIGTERM to the program alone")
        say(TAG, f"{how} with a message box open: exit code 0 after {elapsed * 1000:.0f} ms, "
                 f"box gone; printed {lines}")
    finally:
        program.stop()


def end_from_x(path, xserver, work, how):
    program = start(path, xserver, work)
    try:
        make_busy(program, xserver)
        before = program.output()
        t0 = time.monotonic()
        if how == "kill the X server":
            xserver.kill()
        else:
            xserver.xdotool(how, program.window)
        elapsed = finish(program, GONE_LIMIT, t0)
        lines = new_lines(program, before)
        if len(lines) != 1:
            raise Failure(f"expected one line on standard error, got {lines}")
        expected = "The window is gone" if how == "windowclose" else "Lost the connection"
        if expected not in lines[0]:
            raise Failure(f"unexpected line: {lines[0]!r}")
        say(TAG, f"{how}: exit code 0 after {elapsed * 1000:.0f} ms, printed {lines[0]!r}")
    finally:
        if how != "kill the X server":
            xserver.xdotool("keyup", "f", check=False)
        program.stop()


def run(path):
    work = work_dir("quenpath-ends.")
    xserver = XServer(work)
    ok = False
    try:
        say(TAG, f"X server on {xserver.display}")
        for sig, busy in ((signal.SIGTERM, False), (signal.SIGINT, True), (signal.SIGHUP, True)):
            end_by_signal(path, xserver, work, sig, busy)
        end_in_message_box(path, xserver, work, whole_group=False)
        end_in_message_box(path, xserver, work, whole_group=True)
        end_from_x(path, xserver, work, "windowclose")
        end_from_x(path, xserver, work, "windowkill")
        end_from_x(path, xserver, work, "kill the X server")
        ok = True
    finally:
        xserver.stop()
        if ok and not os.environ.get("E2E_KEEP"):
            shutil.rmtree(work, ignore_errors=True)
        else:
            say(TAG, f"logs kept in {work}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main_guard(TAG, lambda: run(sys.argv[1])))
