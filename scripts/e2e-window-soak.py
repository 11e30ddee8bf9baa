#!/usr/bin/env python3
"""A long run of the real program in a real X window under random real input.

For the given time xdotool moves the pointer, clicks and holds both buttons
on the map, the panel and the two links (never on Ouit), holds and releases
F, taps keys and rests on candidate labels and on "Help & Credits". The
input is drawn from a seeded generator; the seed is printed first, and
E2E_SEED (or --seed) replays the same sequence of actions.

Checked along the way and at the end:
  - the program keeps answering: every 15 s a SYSTEM button must light up
    under the pointer, and at the end one click on Clear must empty the map;
  - its resident memory (VmRSS) grows by at most 2 MB after the warm-up;
  - the links start the web-page opener with exactly the two addresses: an
    `xdg-open` recorder first in the program's PATH writes down the address
    it is given and opens nothing;
  - closing the window (WM_DELETE_WINDOW) ends it with exit code 0.

    scripts/e2e-window-soak.py path/to/quenpath path/to/qp_close_window
                               [--seconds 60] [--warmup 20] [--seed N]
"""

import argparse
import os
import random
import shutil
import stat
import sys
import time

# The helper module sits beside this script; no bytecode in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_x11 import (CLEAR, FIND_PATH, MAP_INSIDE, QUIT, RESET, Failure,  # noqa: E402
                     Program, XServer, count, main_guard, say, wait_for, work_dir)

TAG = "e2e-window-soak"
RSS_GROWTH_LIMIT_KB = 2048
PROBE_EVERY = 15.0  # seconds between two checks that the program answers
PROBE_LIMIT = 5.0  # seconds a SYSTEM button may take to light up under the pointer
# The two addresses behind the links (app/config.h).
LEFT_LINK_URL = "https://www.pelmora.org/"
RIGHT_LINK_URL = "http://hge.relishgames.com/"
LEFT_LINK = (5, 943, 110, 14)  # x, y, w, h: mx < 120, my > 940
RIGHT_LINK = (865, 943, 90, 14)  # 860 < mx < 960, my > 940
HELP = (440, 944, 80, 12)
LABELS = (965, 4, 170, 720)  # where the candidate labels are listed
BOX_TITLE = "^QuenPath$"  # the house-limit message box
# A held press on a link at least this long opens it at least once, whatever
# the input hold-off (0.35 s) left from the action before.
SURE_LINK_HOLD = 0.8


def in_quit_button(x, y):
    qx, qy = QUIT
    return abs(x - qx) < 45 and abs(y - qy) < 16


class Driver:
    """Random real input to the program's window."""

    def __init__(self, program, xserver, rng, log):
        self.program, self.x, self.rng, self.log = program, xserver, rng, log
        self.ox, self.oy = program.origin
        self.held = set()  # buttons (1, 3) and "f" held now
        self.sure_link_holds = {LEFT_LINK_URL: 0, RIGHT_LINK_URL: 0}
        self.boxes = 0
        self.actions = 0

    def note(self, text):
        self.log.write(f"{time.monotonic() - self.start:8.2f} {text}\n")

    def xdo(self, *args):
        self.x.xdotool(*args)

    def move(self, x, y, sync=True):
        x = min(max(int(x), 0), 1199)
        y = min(max(int(y), 0), 959)
        if sync:
            self.xdo("mousemove", "--sync", self.ox + x, self.oy + y)
        else:
            self.xdo("mousemove", self.ox + x, self.oy + y)
        self.pointer = (x, y)

    def point_in(self, rect):
        x, y, w, h = rect
        return x + self.rng.uniform(0, w), y + self.rng.uniform(0, h)

    def anywhere(self):
        while True:
            x, y = self.rng.uniform(0, 1199), self.rng.uniform(0, 959)
            if not in_quit_button(x, y):
                return x, y

    def on_map(self):
        return self.point_in((0, 0, 958, 938))

    def on_panel(self):
        # A SYSTEM button other than Ouit, or a label.
        choice = self.rng.choice([CLEAR, RESET, FIND_PATH, "label"])
        if choice == "label":
            return self.point_in(LABELS)
        return choice[0] + self.rng.uniform(-15, 15), choice[1] + self.rng.uniform(-4, 4)

    def pause(self, low, high):
        time.sleep(self.rng.uniform(low, high))

    def press(self, button):
        assert not in_quit_button(*self.pointer)
        self.xdo("mousedown", button)
        self.held.add(button)

    def release(self, what):
        if what == "f":
            self.xdo("keyup", "f")
        else:
            self.xdo("mouseup", what)
        self.held.discard(what)

    def release_all(self):
        for what in list(self.held):
            self.release(what)

    # ---- Actions ---------------------------------------------------------------

    def a_move(self):
        self.move(*self.anywhere(), sync=self.rng.random() < 0.5)

    def a_hover_label(self):
        self.move(*self.point_in(LABELS))
        self.pause(0.05, 1.0)

    def a_hover_help(self):
        self.move(*self.point_in(HELP))
        self.pause(0.1, 1.0)

    def a_click_map(self):
        self.move(*self.on_map())
        self.xdo("click", self.rng.choice([1, 1, 3]))

    def a_hold_map(self):
        button = self.rng.choice([1, 1, 3])
        self.move(*self.on_map())
        self.press(button)
        for _ in range(self.rng.randint(0, 6)):
            self.pause(0.02, 0.3)
            x, y = self.pointer
            self.move(x + self.rng.uniform(-120, 120), min(y + self.rng.uniform(-120, 120), 935),
                      sync=False)
        self.pause(0.02, 0.6)
        self.release(button)

    def a_click_panel(self):
        self.move(*self.on_panel())
        self.xdo("click", self.rng.choice([1, 1, 1, 3]))

    def a_hold_panel(self):
        self.move(*self.on_panel())
        self.press(1)
        self.pause(0.05, 1.0)
        self.release(1)

    def link(self):
        left = self.rng.random() < 0.5
        self.move(*self.point_in(LEFT_LINK if left else RIGHT_LINK))
        return LEFT_LINK_URL if left else RIGHT_LINK_URL

    def a_click_link(self):
        self.link()
        self.xdo("click", 1)

    def a_hold_link(self):
        url = self.link()
        self.press(1)
        held = self.rng.uniform(0.1, 1.6)
        time.sleep(held)
        self.release(1)
        if held >= SURE_LINK_HOLD:
            self.sure_link_holds[url] += 1

    def a_hold_f(self):
        self.xdo("keydown", "f")
        self.held.add("f")
        for _ in range(self.rng.randint(0, 4)):
            self.rng.choice([self.a_move, self.a_hover_label, self.a_click_map])()
            self.pause(0.02, 0.5)
        self.pause(0.05, 1.5)
        self.release("f")

    def a_tap_key(self):
        self.xdo("key", self.rng.choice(["f", "f", "a", "space", "Return", "BackSpace", "1"]))

    def a_idle(self):
        self.pause(0.05, 0.6)

    ACTIONS = [
        (20, "a_move"), (10, "a_hover_label"), (4, "a_hover_help"), (12, "a_click_map"),
        (14, "a_hold_map"), (8, "a_click_panel"), (3, "a_hold_panel"), (5, "a_click_link"),
        (4, "a_hold_link"), (12, "a_hold_f"), (4, "a_tap_key"), (4, "a_idle"),
    ]

    def step(self):
        names = [name for _, name in self.ACTIONS]
        weights = [weight for weight, _ in self.ACTIONS]
        name = self.rng.choices(names, weights)[0]
        self.note(name)
        getattr(self, name)()
        self.actions += 1

    # ---- Checks ----------------------------------------------------------------

    def dismiss_boxes(self):
        """The 201st house shows a box that holds the program until it is answered."""
        for box in self.x.windows(BOX_TITLE):
            self.release_all()
            self.note(f"box {box}")
            self.xdo("windowfocus", box)
            self.xdo("key", "Return")
            wait_for("the message box to close", lambda: not self.x.windows(BOX_TITLE), 10)
            self.boxes += 1

    def probe(self):
        """Seconds the Reset button takes to light up under the pointer."""
        self.release_all()
        self.move(*CLEAR if self.pointer == RESET else RESET)
        x, y = self.pointer
        t0 = time.monotonic()
        wait_for("a SYSTEM button to light up under the pointer (the program stopped "
                 "answering)", lambda: count(self.x.grab(self.ox + x - 30, self.oy + y - 8, 60,
                                                         16), "white") > 10, PROBE_LIMIT)
        return time.monotonic() - t0


def install_recorder(work):
    """A web-page opener that only writes down the address it is given."""
    bin_dir = os.path.join(work, "bin")
    os.makedirs(bin_dir)
    record = os.path.join(work, "opened.txt")
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$*\" >> '{record}'\n")
    os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    return bin_dir, record


def read_lines(path):
    try:
        with open(path) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def map_lit(program, xserver):
    ox, oy = program.origin
    x, y, w, h = MAP_INSIDE
    return count(xserver.grab(ox + x, oy + y, w, h), "lit")


def clear_empties_the_map(driver, program, xserver):
    driver.release_all()
    driver.dismiss_boxes()
    driver.move(1080, 700)
    if map_lit(program, xserver) < 100:
        # Nothing to clear: one house first.
        driver.move(480, 400)
        driver.press(1)
        wait_for("a house", lambda: map_lit(program, xserver) >= 100, 10)
        driver.release(1)
        driver.move(1080, 700)
    before = map_lit(program, xserver)
    # Past the input hold-off (0.35 s) of any action the program took last.
    time.sleep(0.5)
    driver.move(*CLEAR)
    t0 = time.monotonic()
    driver.xdo("click", 1)
    after = wait_for("the map to empty after a click on Clear",
                     lambda: map_lit(program, xserver) == 0 and "empty", 10)
    say(TAG, f"Clear: the map went from {before} lit pixels to none in "
             f"{time.monotonic() - t0:.2f} s ({after})")


def run(path, closer, seconds, warmup, seed):
    rng = random.Random(seed)
    say(TAG, f"seed {seed} (replay with E2E_SEED={seed}), {seconds} s, warm-up {warmup} s")
    work = work_dir("quenpath-soak.")
    bin_dir, record = install_recorder(work)
    xserver = XServer(work)
    program = None
    ok = False
    log = open(os.path.join(work, "actions.txt"), "w")
    try:
        say(TAG, f"X server on {xserver.display}")
        program = Program(path, xserver, work,
                          env={"PATH": bin_dir + os.pathsep + os.environ.get("PATH", "")})
        program.wait_window()
        x, y, w, h = program.geometry()
        if (w, h) != (1200, 960):
            raise Failure(f"the window is {w}x{h}, not 1200x960")
        program.origin = (x, y)
        xserver.xdotool("windowfocus", program.window)
        wait_for("the first frame", lambda: count(xserver.grab(x + 1000, y + 820, 200, 130),
                                                  "lit") > 200, 15)

        driver = Driver(program, xserver, rng, log)
        driver.start = time.monotonic()
        driver.pointer = (0, 0)
        samples = []  # (seconds since start, VmRSS kB)
        probes = []
        next_probe = driver.start + PROBE_EVERY
        end = driver.start + seconds
        while time.monotonic() < end:
            if not program.alive():
                raise Failure(f"the program ended with {program.process.returncode}:\n"
                              f"{program.output()}")
            now = time.monotonic()
            if not samples or now - driver.start - samples[-1][0] >= 1.0:
                samples.append((now - driver.start, program.rss_kb()))
            if now >= next_probe:
                probes.append(driver.probe())
                next_probe = now + PROBE_EVERY
            driver.dismiss_boxes()
            driver.step()
        driver.release_all()
        say(TAG, f"{driver.actions} random actions; {driver.boxes} message boxes answered; "
                 f"slowest answer to the pointer {max(probes, default=0):.2f} s "
                 f"over {len(probes)} checks")

        clear_empties_the_map(driver, program, xserver)

        at_warmup = next(kb for t, kb in samples if t >= warmup)
        later = [kb for t, kb in samples if t >= warmup]
        growth = max(later) - at_warmup
        say(TAG, f"VmRSS: {samples[0][1]} kB at the start, {at_warmup} kB after {warmup} s, "
                 f"at most {max(later)} kB and {samples[-1][1]} kB at {samples[-1][0]:.0f} s: "
                 f"growth {growth} kB (limit {RSS_GROWTH_LIMIT_KB} kB)")
        if growth > RSS_GROWTH_LIMIT_KB:
            raise Failure(f"resident memory grew by {growth} kB after the warm-up")

        # The opener runs in a process of its own, a moment after the click.
        wanted = driver.sure_link_holds
        def recorded():
            lines = read_lines(record)
            return all(lines.count(url) >= n for url, n in wanted.items()) and lines
        opened = wait_for("the recorded link addresses", recorded, 10) if any(
            wanted.values()) else read_lines(record)
        stray = [line for line in opened if line not in (LEFT_LINK_URL, RIGHT_LINK_URL)]
        if stray:
            raise Failure(f"the web-page opener was given {stray}")
        say(TAG, f"links: {opened.count(LEFT_LINK_URL)} x {LEFT_LINK_URL}, "
                 f"{opened.count(RIGHT_LINK_URL)} x {RIGHT_LINK_URL} "
                 f"(at least {wanted[LEFT_LINK_URL]} and {wanted[RIGHT_LINK_URL]} expected)")

        xserver.close_window(program.window, closer)
        code = program.wait_exit(10)
        if code is None:
            raise Failure("the program still runs 10 s after its window was closed")
        if code != 0:
            raise Failure(f"exit code {code} after the window was closed:\n{program.output()}")
        say(TAG, "window closed: exit code 0")
        ok = True
    finally:
        log.close()
        if program:
            program.stop()
        xserver.stop()
        if ok and not os.environ.get("E2E_KEEP"):
            shutil.rmtree(work, ignore_errors=True)
        else:
            say(TAG, f"seed {seed}; the actions and the program's output are kept in {work}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("closer", help="qp_close_window, which sends WM_DELETE_WINDOW")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--warmup", type=float, default=20)
    parser.add_argument("--seed", type=int,
                        default=int(os.environ.get("E2E_SEED") or time.time_ns() % 1000000007))
    args = parser.parse_args()
    if args.warmup >= args.seconds:
        parser.error("the warm-up must be shorter than the run")
    return main_guard(TAG, lambda: run(args.program, args.closer, args.seconds, args.warmup, args.seed))


if __name__ == "__main__":
    sys.exit(main())
