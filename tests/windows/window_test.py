#!/usr/bin/env python3
"""QuenPath for Windows as a user gets it: quenpath.exe from the zip, under
Wine, in a real X window with real input. Each part is a CTest test:

  session  started from another folder, the window "QuenPath - Pelmora"
           opens at 1200 x 960 on the CPU frame buffer; clicks place houses;
           the 201st house shows "Maximum number of buildings." captioned
           "QuenPath", which Return dismisses, and the program goes on: F
           held fills the list, resting on a label shows that tour alone, a
           link starts the browser Wine is told to use (a recording
           stand-in); closing the window ends it with 0
  packs    a missing, a cut-short and a garbage Graphics.paq each show
           "Can't load graphics." captioned "Error", and the program ends
           with 0 once Return closes it
  ends     Ctrl+C in the console that started it, and the end of the user's
           session, end it through its normal shut-down with 0
  log      started with no console, as Explorer starts it, its log lines go
           to the debugger output
  scale    on a 150 % desktop the window opens at the largest whole factor
           the screen has room for: 2400 x 1920 on a large screen, 1200 x 960
           on a small one, never stretched or cut off

    tests/windows/window_test.py PART ZIP HELPER_DIR CLOSER WINE_DIR

HELPER_DIR holds the test helpers built for Windows (box_text.exe,
console_start.exe, debug_output.exe); CLOSER is the native qp_close_window; WINE_DIR the
Wine prefix these tests share (they run one at a time).
"""

import os
import shutil
import signal
import subprocess
import sys
import time
import zipfile
from collections import Counter

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_x11 import (TITLE, Failure, Wine, XServer, count, main_guard,  # noqa: E402
                      message_box, press_return, say, wait_for, work_dir)

TAG = "windows-window"
SITE_URL = "https://www.pelmora.org/"
MAX_HOUSES = 200
# Where houses go: first a triangle, then a grid over the map 46 px apart
# (the spacing is 32), clear of the link row at the bottom.
TRIANGLE = [(150, 150), (700, 180), (400, 700)]
GRID = TRIANGLE + [(x, y) for y in range(30, 930, 46) for x in range(30, 930, 46)
                   if all(abs(x - tx) > 46 or abs(y - ty) > 46 for tx, ty in TRIANGLE)]
LABELS = (965, 0, 235, 720)
LABEL_ROWS_PAST_15 = (965, 250, 235, 300)
SYSTEM_PANEL = (1000, 820, 200, 130)
MAP = (0, 0, 960, 930)
QUIET_SPOT = (1180, 770)  # in the panel, below the list, above SYSTEM
LEFT_LINK = (60, 950)
CLICK_SECONDS = 0.1


def tally(pixels):
    """The pixels' colours and how many of each."""
    if pixels is None:
        raise Failure("the screen could not be read")
    return Counter(zip(pixels[0::3], pixels[1::3], pixels[2::3]))


def how_many(colours, kind):
    return sum(n for c, n in colours.items() if kind(*c))


def roof(r, g, b):
    return r > 150 and r - g > 60 and b < 110  # the house's red roof


def tour(r, g, b):
    return b == 0 and r == g and r > 0  # yellow of any strength


def faint_tour(r, g, b):
    return tour(r, g, b) and r < 150  # one or a few tours at alpha 16


def bright_tour(r, g, b):
    return (r > 200 and g > 200 and b < 60) or (r < 60 and g > 200 and b > 200)


class Session:
    """Xvfb, Wine and the unpacked zip for one part."""

    def __init__(self, args, screen="1280x1024x24"):
        self.zip, self.helpers, self.closer, wine_dir = args
        self.work = work_dir("quenpath-windows-")
        self.xserver = XServer(self.work, screen)
        self.wine = Wine(wine_dir, self.xserver)
        # A folder name with a space and a letter outside ASCII: the
        # program must find its pack beside it all the same.
        self.folder = os.path.join(self.work, "Zip Übung")
        with zipfile.ZipFile(self.zip) as archive:
            archive.extractall(self.folder)
        tops = os.listdir(self.folder)
        if len(tops) != 1:
            raise Failure(f"the zip holds {tops}, not one folder")
        self.program_dir = os.path.join(self.folder, tops[0])
        self.exe = os.path.join(self.program_dir, "quenpath.exe")
        for name in ("quenpath.exe", "Graphics.paq", "LICENSE.txt", "README.txt"):
            if not os.path.isfile(os.path.join(self.program_dir, name)):
                raise Failure(f"the zip's folder has no {name}")
        self.elsewhere = os.path.join(self.work, "elsewhere")
        os.makedirs(self.elsewhere)
        self.programs = []

    def start(self, exe=None, name="program"):
        program = self.wine.start(exe or self.exe, self.elsewhere,
                                  os.path.join(self.work, name + ".log"))
        self.programs.append(program)
        return program

    def helper(self, name):
        return os.path.join(self.helpers, name)

    def box(self, caption):
        """The shown message box's text, icon and top-most state."""
        result = self.wine.run(self.helper("box_text.exe"), caption, timeout=60)
        if result.returncode != 0:
            raise Failure(f'no box captioned "{caption}" to read: {result.stdout}')
        return dict(line.split(": ", 1) for line in result.stdout.splitlines() if ": " in line)

    def close(self, failed):
        for program in self.programs:
            program.stop()
        self.wine.end_all()
        self.xserver.stop()
        if failed or os.environ.get("QP_KEEP"):
            say(TAG, f"logs and screens kept in {self.work}")
        else:
            shutil.rmtree(self.work, ignore_errors=True)


def first_frame(program):
    program.wait_window()
    wait_for("the first frame", lambda: program.count(*SYSTEM_PANEL, "lit") > 200, 30)


def grab_colours(program, area):
    return tally(program.grab(*area))


def house_at(program, x, y):
    return how_many(grab_colours(program, (x - 14, y - 16, 28, 28)), roof) >= 15


def close_window(session, program):
    if subprocess.call([session.closer, str(program.window)], env=session.xserver.env) != 0:
        raise Failure("the window could not be closed")
    code = program.wait_exit(20)
    if code is None:
        raise Failure(f"the program still runs 20 s after its window was closed:\n"
                      f"{program.output()}")
    if code != 0:
        raise Failure(f"closing the window ended the program with {code}:\n{program.output()}")


# ---- session -------------------------------------------------------------------------

def part_session(args):
    session = Session(args)
    failed = True
    try:
        run_session(session)
        failed = False
    finally:
        session.close(failed)


def run_session(session):
    xs = session.xserver
    record = os.path.join(session.work, "browser.txt")
    browser = os.path.join(session.work, "browser.sh")
    with open(browser, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{record}"\n')
    os.chmod(browser, 0o755)
    session.wine.reg_set(r"HKCU\Software\Wine\WineBrowser", "Browsers", browser)

    program = session.start()
    first_frame(program)
    _, _, width, height = program.geometry()
    if (width, height) != (1200, 960):
        raise Failure(f"the window is {width} x {height}, not 1200 x 960")
    renderer = wait_for("the renderer's log line", lambda: [
        line for line in program.output().splitlines() if line.startswith("Renderer: ")], 10)[0]
    if "CPU frame buffer" not in renderer:
        raise Failure(f"under Wine the program should draw on the CPU frame buffer: {renderer}")
    say(TAG, f"window 1200 x 960 from another folder; {renderer}")

    # Houses: the left button is read as held. Hold it and go from spot to
    # spot; each house shows within the 0.35 s hold-off.
    program.move(*GRID[0])
    xs.xdotool("mousedown", 1)
    started = time.monotonic()
    for i, (x, y) in enumerate(GRID[:MAX_HOUSES]):
        program.move(x, y)
        wait_for(f"house {i + 1} at {x},{y}", lambda: house_at(program, x, y), 10)
        if i == 2:
            lines = how_many(grab_colours(program, MAP), tour)
            if lines < 800:
                raise Failure(f"three houses but no tours between them ({lines} pixels)")
            say(TAG, f"three houses placed with tours between them ({lines} tour pixels)")
    say(TAG, f"{MAX_HOUSES} houses placed in {time.monotonic() - started:.0f} s")

    # The 201st: the box, modal; nothing is added.
    x, y = GRID[MAX_HOUSES]
    program.move(x, y)
    box = message_box(xs, "QuenPath")
    xs.xdotool("mouseup", 1)
    seen = session.box("QuenPath")
    if seen.get("text") != "Maximum number of buildings." or seen.get("icon") != "yes":
        raise Failure(f"the 201st house's box reads {seen}")
    if seen.get("topmost") != "no":
        raise Failure("the house-limit box is system-modal")
    press_return(xs, box)
    wait_for("the box to close", lambda: not xs.windows("^QuenPath$"), 10)
    if not program.alive():
        raise Failure(f"the program ended with the box:\n{program.output()}")
    if house_at(program, x, y):
        raise Failure("a 201st house was added")
    say(TAG, '"Maximum number of buildings." captioned "QuenPath", closed with Return')

    # The program goes on: F (keys reach the window after a click gave it
    # the focus) grows the population to 45 candidates.
    program.move(*QUIET_SPOT)
    xs.xdotool("click", 1)
    before = program.count(*LABEL_ROWS_PAST_15, "lit")
    xs.xdotool("keydown", "f")
    try:
        wait_for("label rows past the fifteenth",
                 lambda: program.count(*LABEL_ROWS_PAST_15, "lit") > 1000, 30)
    finally:
        xs.xdotool("keyup", "f")
    say(TAG, f"F held fills the list (rows past the 15th: {before} -> lit pixels)")

    # Resting on a label shows that one tour at full strength, no other.
    colours = grab_colours(program, MAP)
    faint_before = how_many(colours, faint_tour)
    program.move(1000, 8)
    def alone():
        c = grab_colours(program, MAP)
        return how_many(c, bright_tour) > 300 and how_many(c, faint_tour) < faint_before // 20
    wait_for("one tour alone while resting on a label", alone, 10)
    program.move(*QUIET_SPOT)
    wait_for("all tours again", lambda: how_many(grab_colours(program, MAP), faint_tour) >
             faint_before // 2, 10)
    say(TAG, "resting on a label shows that tour alone")

    # The left link: the browser Wine is told to use gets the address. The
    # program reads the button as held once a frame: a click as a hand
    # makes it lasts longer than a frame, and shorter than the hold-off.
    program.move(*LEFT_LINK)
    xs.xdotool("mousedown", 1)
    time.sleep(CLICK_SECONDS)
    xs.xdotool("mouseup", 1)
    wait_for("the stand-in browser", lambda: os.path.exists(record) and
             SITE_URL in open(record).read(), 20)
    with open(record) as f:
        opened = f.read().split()
    if opened != [SITE_URL]:
        raise Failure(f"one click on the link started the browser with {opened}")
    say(TAG, f"the link started the browser once, with {SITE_URL}")

    close_window(session, program)
    say(TAG, "closing the window ended the program with 0")


# ---- packs ---------------------------------------------------------------------------

def part_packs(args):
    session = Session(args)
    failed = True
    try:
        with open(os.path.join(session.program_dir, "Graphics.paq"), "rb") as f:
            pack = f.read()
        cases = [("missing", None), ("cut short", pack[:len(pack) // 2]),
                 ("garbage", bytes((i * 37) & 0xFF for i in range(len(pack))))]
        for name, contents in cases:
            folder = os.path.join(session.work, name)
            os.makedirs(folder)
            shutil.copy(session.exe, folder)
            if contents is not None:
                with open(os.path.join(folder, "Graphics.paq"), "wb") as f:
                    f.write(contents)
            program = session.start(os.path.join(folder, "quenpath.exe"), name)
            box = message_box(session.xserver, "Error", 60)
            seen = session.box("Error")
            if seen.get("text") != "Can't load graphics." or seen.get("icon") != "yes":
                raise Failure(f"{name} pack: the box reads {seen}")
            if seen.get("topmost") != "no":
                raise Failure(f"{name} pack: the box is system-modal")
            press_return(session.xserver, box)
            code = program.wait_exit(20)
            if code != 0:
                raise Failure(f"{name} pack: exit code {code}:\n{program.output()}")
            say(TAG, f'{name} pack: "Can\'t load graphics." captioned "Error", exit code 0')
        failed = False
    finally:
        session.close(failed)


# ---- ends ----------------------------------------------------------------------------

def part_ends(args):
    session = Session(args)
    failed = True
    try:
        # Ctrl+C in the console: the terminal sends SIGINT to its foreground
        # process group, which Wine's console turns into CTRL_C_EVENT for
        # every program attached to it.
        log = open(os.path.join(session.work, "console.log"), "wb")
        console = subprocess.Popen(
            session.wine.command + [session.helper("console_start.exe"), session.exe],
            cwd=session.elsewhere, env=session.xserver.env, stdin=subprocess.DEVNULL,
            stdout=log, stderr=log, start_new_session=True)
        try:
            window = wait_for("the window", lambda: (session.xserver.windows(TITLE) or
                                                     [None])[0], 60)
            wait_for("the first frame", lambda: panel_lit(session.xserver, window) > 200, 30)
            os.killpg(console.pid, signal.SIGINT)
            t0 = time.monotonic()
            try:
                code = console.wait(20)
            except subprocess.TimeoutExpired:
                raise Failure("the program still runs 20 s after Ctrl+C")
            log.close()
            output = open(log.name, errors="replace").read()
            if code != 0 or "exit code 0" not in output:
                raise Failure(f"Ctrl+C: exit code {code}:\n{output}")
            if "did not reach its shut-down" in output:
                raise Failure(f"Ctrl+C did not reach the normal shut-down:\n{output}")
            say(TAG, f"Ctrl+C in the console: normal shut-down, exit code 0 "
                     f"({time.monotonic() - t0:.1f} s)")
        finally:
            if console.poll() is None:
                os.killpg(console.pid, signal.SIGKILL)
                console.wait()
            log.close()

        # The end of the session: Windows asks, then tells every window.
        program = session.start(name="session-end")
        first_frame(program)
        session.wine.run("wineboot", "--end-session", timeout=60)
        code = program.wait_exit(20)
        if code != 0:
            raise Failure(f"the end of the session: exit code {code}:\n{program.output()}")
        if "The session is ending" not in program.output():
            raise Failure(f"the end of the session went unseen:\n{program.output()}")
        say(TAG, "the end of the session: normal shut-down, exit code 0")
        failed = False
    finally:
        session.close(failed)


def panel_lit(xserver, window):
    """Lit pixels of the SYSTEM panel in a window found by its title."""
    out = xserver.xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split())
    x, y = int(values["X"]), int(values["Y"])
    return count(xserver.grab(x + SYSTEM_PANEL[0], y + SYSTEM_PANEL[1], *SYSTEM_PANEL[2:]), "lit")


# ---- log -----------------------------------------------------------------------------

def part_log(args):
    session = Session(args)
    failed = True
    try:
        result = session.wine.run(session.helper("debug_output.exe"), "Renderer: ", session.exe,
                                  timeout=120)
        if result.returncode != 0 or "exit code 0" not in result.stdout:
            raise Failure(f"no log line on the debugger output, or not ended with 0:\n"
                          f"{result.stdout}")
        line = next(l for l in result.stdout.splitlines() if l.startswith("debug: Renderer: "))
        say(TAG, f"started without a console, it logs to the debugger output: {line[7:]}")
        failed = False
    finally:
        session.close(failed)


# ---- scale ---------------------------------------------------------------------------

def part_scale(args):
    cases = [("2600x2000x24", (2400, 1920), "Display scale 2 from monitor DPI 144: "),
             ("1280x1024x24", (1200, 960),
              "Display scale 1 from monitor DPI 144, 2 would not fit the screen: ")]
    for screen, expected, scale_line in cases:
        session = Session(args, screen)
        failed = True
        try:
            desktop = r"HKCU\Control Panel\Desktop"
            session.wine.reg_set(desktop, "LogPixels", 144, "REG_DWORD")
            try:
                program = session.start(name="scale")
                program.wait_window()
                wait_for("the window's size to settle", lambda: program.geometry()[2:] ==
                         expected, 30)
                line = wait_for("the scale's log line", lambda: [
                    l for l in program.output().splitlines() if l.startswith("Display scale")],
                    10)[0]
                sharp = "nearest-neighbour" in line
                if not line.startswith(scale_line) or (expected[0] > 1200) != sharp:
                    raise Failure(f"{screen}: {line}")
                close_window(session, program)
            finally:
                session.wine.reg_set(desktop, "LogPixels", 96, "REG_DWORD")
            say(TAG, f"150 % on a {screen[:-3]} screen: window {expected[0]} x {expected[1]}")
            failed = False
        finally:
            session.close(failed)


PARTS = {"session": part_session, "packs": part_packs, "ends": part_ends, "log": part_log,
         "scale": part_scale}

if __name__ == "__main__":
    if len(sys.argv) != 6 or sys.argv[1] not in PARTS:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(PARTS)} ZIP HELPER_DIR CLOSER WINE_DIR")
    part = sys.argv[1]
    sys.exit(main_guard(f"{TAG} {part}", lambda: PARTS[part](sys.argv[2:])))
