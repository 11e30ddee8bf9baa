#!/usr/bin/env python3
"""The Windows installer as a user runs it, under Wine in a prefix of its
own: QuenPath-<version>-win64-setup.exe /S installs silently into
C:\\Program Files\\QuenPath; the program there is a GUI program with its
icon, manifest and version information; Apps & features lists it with its
uninstaller; the Start-menu entry points at it and starts it (its window
opens); the uninstaller, run silently, takes all of it away again.

    tests/windows/installer_test.py SETUP HELPER_DIR CLOSER WINE_DIR
"""

import os
import shutil
import struct
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_x11 import (TITLE, Failure, Wine, XServer, main_guard, say,  # noqa: E402
                      shortcut_target, wait_for, work_dir)

TAG = "windows-installer"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuenPath"
INSTALLED = r"C:\Program Files\QuenPath"
FILES = ("quenpath.exe", "Graphics.paq", "LICENSE.txt", "README.txt", "Uninstall.exe")
GUI_SUBSYSTEM = 2


def pe_subsystem(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        raise Failure(f"{path} is not a Windows program")
    return struct.unpack_from("<H", data, header + 24 + 68)[0]


def run(args):
    setup, helpers, closer, wine_dir = args
    work = work_dir("quenpath-installer-")
    xserver = XServer(work)
    wine = Wine(wine_dir, xserver)
    program_dir = wine.drive_c("Program Files", "QuenPath")
    menu = wine.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                        "QuenPath")
    failed = True
    try:
        # A prefix that an earlier, failed run left QuenPath in is made anew.
        if os.path.exists(program_dir) or os.path.exists(menu) or wine.reg_query(UNINSTALL_KEY):
            wine.end_all()
            shutil.rmtree(wine_dir)
            say(TAG, "an earlier run left QuenPath installed: a fresh prefix")

        result = wine.run(setup, "/S", timeout=180)
        if result.returncode != 0:
            raise Failure(f"the silent install ended with {result.returncode}: {result.stdout}")
        for name in FILES:
            if not os.path.isfile(os.path.join(program_dir, name)):
                raise Failure(f"{INSTALLED} has no {name} after the install")
        say(TAG, f"installed silently into {INSTALLED}")

        exe = os.path.join(program_dir, "quenpath.exe")
        if pe_subsystem(exe) != GUI_SUBSYSTEM:
            raise Failure("quenpath.exe is not a GUI program: a console window would open")
        info = wine.run(os.path.join(helpers, "exe_info.exe"), INSTALLED + r"\quenpath.exe")
        fields = dict(line.split(": ", 1) for line in info.stdout.splitlines() if ": " in line)
        for name, value in (("icon", "yes"), ("manifest", "yes"), ("ProductName", "QuenPath"),
                            ("OriginalFilename", "quenpath.exe")):
            if fields.get(name) != value:
                raise Failure(f"quenpath.exe: {name} is {fields.get(name)!r}, not {value!r}:\n"
                              f"{info.stdout}")
        if not fields.get("ProductVersion", "").count(".") == 2:
            raise Failure(f"quenpath.exe has no product version: {info.stdout}")
        say(TAG, f"a GUI program with its icon, manifest and version {fields['ProductVersion']}")

        expected = {"DisplayName": "QuenPath", "DisplayIcon": INSTALLED + r"\quenpath.exe",
                    "UninstallString": f'"{INSTALLED}\\Uninstall.exe"',
                    "DisplayVersion": fields["ProductVersion"]}
        for name, value in expected.items():
            seen = wine.reg_query(UNINSTALL_KEY, name)
            if seen != value:
                raise Failure(f"Apps & features: {name} is {seen!r}, not {value!r}")
        say(TAG, "listed in Apps & features with its icon and uninstaller")

        link = os.path.join(menu, "QuenPath.lnk")
        if not os.path.isfile(link):
            raise Failure("no Start-menu entry QuenPath")
        target = shortcut_target(link)
        if target.lower() != (INSTALLED + r"\quenpath.exe").lower():
            raise Failure(f"the Start-menu entry points at {target}")
        # Opened as Explorer opens it.
        log = open(os.path.join(work, "start.log"), "wb")
        subprocess.call(wine.command + ["start", "/unix", link], env=xserver.env,
                        stdin=subprocess.DEVNULL, stdout=log, stderr=log, timeout=60)
        window = wait_for("the window from the Start-menu entry",
                          lambda: (xserver.windows(TITLE) or [None])[0], 60)
        if subprocess.call([closer, str(window)], env=xserver.env) != 0:
            raise Failure("the window could not be closed")
        wait_for("the program to end", lambda: not xserver.windows(TITLE), 20)
        say(TAG, f"the Start-menu entry points at {target} and starts it")

        # The uninstaller copies itself elsewhere and returns at once; the
        # copy does the work.
        result = wine.run(INSTALLED + r"\Uninstall.exe", "/S", timeout=120)
        if result.returncode != 0:
            raise Failure(f"the silent uninstall ended with {result.returncode}")
        wait_for("the program's folder to go", lambda: not os.path.exists(program_dir), 60)
        wait_for("the Start-menu entry to go", lambda: not os.path.exists(menu), 30)
        wait_for("the Apps & features entry to go", lambda: wine.reg_query(UNINSTALL_KEY) is None,
                 30)
        say(TAG, "the uninstaller took the program, its entry and its listing away")
        failed = False
    finally:
        wine.end_all()
        xserver.stop()
        if failed or os.environ.get("QP_KEEP"):
            say(TAG, f"logs kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(f"usage: {sys.argv[0]} SETUP HELPER_DIR CLOSER WINE_DIR")
    sys.exit(main_guard(TAG, lambda: run(sys.argv[1:])))
