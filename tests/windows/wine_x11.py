"""The Windows program under Wine in an X server of its own, for the Windows
tests: scripts/e2e_x11.py's X server, waits and pixel counts, with Wine
started through tests/windows/wine.sh (its prefix, scratch HOME and
settings). Under Xvfb there is no window manager: Wine's windows are X
windows named by their captions, keys reach the program only after a click
gave its window the focus, and a window manager's close button is played by
the native build's qp_close_window.
"""

import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from e2e_x11 import (Failure, Program, XServer, count, main_guard, say,  # noqa: E402,F401
                     wait_for, work_dir)

WINE_SH = os.path.join(HERE, "wine.sh")
TITLE = "^QuenPath - Pelmora$"


class Wine:
    """Wine with the tests' settings, in the prefix of `wine_dir`, showing
    its windows on the X server."""

    def __init__(self, wine_dir, xserver):
        self.wine_dir = wine_dir
        self.xserver = xserver
        self.command = ["bash", WINE_SH, wine_dir]

    @property
    def prefix(self):
        return os.path.join(self.wine_dir, "prefix")

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def run(self, *args, timeout=120):
        """Runs a Windows program to its end; the CompletedProcess."""
        try:
            return subprocess.run(self.command + list(args), env=self.xserver.env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, errors="replace",
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(args)} did not end within {timeout} s")

    def reg_set(self, key, name, value, kind="REG_SZ"):
        result = self.run("reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f")
        if result.returncode != 0:
            raise Failure(f"reg add {key} {name} failed: {result.stdout}")

    def reg_query(self, key, name=None):
        """The value's text, or None when the key or value does not exist."""
        args = ["reg", "query", key] + (["/v", name] if name else [])
        result = self.run(*args)
        if result.returncode != 0:
            return None
        if name is None:
            return result.stdout
        for line in result.stdout.splitlines():
            fields = line.split(None, 2)
            if len(fields) == 3 and fields[0].lower() == name.lower():
                return fields[2]
        return None

    def start(self, exe, cwd, log, args=()):
        return WineProgram(self, exe, cwd, log, args)

    def end_all(self):
        """Ends every Wine process of the prefix, the server included."""
        subprocess.call(self.command + ["wineserver", "-k"], env=self.xserver.env,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class WineProgram(Program):
    """A Windows program started by `wine`: the process is the program
    itself, so its exit code is the program's. Positions are in its
    window's drawing area."""

    def __init__(self, wine, exe, cwd, log, args=()):
        # The Windows build's SDL has no X11 driver to be asked for.
        super().__init__(exe, wine.xserver, os.path.dirname(log), {"SDL_VIDEODRIVER": None},
                         wine.command + [exe, *args], cwd, os.path.basename(log))
        self.wine = wine
        self.origin = (0, 0)

    def wait_window(self, title=TITLE, timeout=60):
        super().wait_window(title, timeout)
        x, y, _, _ = self.geometry()
        self.origin = (x, y)
        return self.window

    def grab(self, x, y, w, h):
        """Pixels of the window's drawing area, RGB bytes row by row."""
        ox, oy = self.origin
        return self.xserver.grab(ox + x, oy + y, w, h)

    def count(self, x, y, w, h, kind):
        return count(self.grab(x, y, w, h), kind)

    def move(self, x, y):
        ox, oy = self.origin
        self.xserver.xdotool("mousemove", "--sync", ox + x, oy + y)


def message_box(xserver, caption, timeout=15):
    """The shown window whose name is exactly the caption: Wine's message
    box, an X window named by its caption."""
    return wait_for(f'a message box captioned "{caption}"',
                    lambda: (xserver.windows("^" + caption + "$") or [None])[0], timeout)


def press_return(xserver, window):
    """Return to a message box, whose OK button has the focus once the box
    has the keyboard's."""
    xserver.xdotool("windowfocus", "--sync", window)
    xserver.xdotool("key", "Return")


def shortcut_target(path):
    """The local path a Windows shortcut (.lnk) points at, from its link
    information (MS-SHLLINK: header, optional ID list, LocalBasePath)."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise Failure(f"{path} is not a shortcut")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if not flags & 0x2:  # HasLinkInfo
        raise Failure(f"{path} has no link information")
    info = at
    if struct.unpack_from("<I", data, info + 8)[0] & 0x1:  # VolumeIDAndLocalBasePath
        base = info + struct.unpack_from("<I", data, info + 16)[0]
        return data[base:data.index(b"\0", base)].decode("cp1252")
    raise Failure(f"{path} points at no local file")
