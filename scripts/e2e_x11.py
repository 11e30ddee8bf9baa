"""The real program in an X server of its own, for real-window tests.

Xvfb picks a free display; the program runs in it with default signal
handling; xdotool sends real input; ImageMagick's `import` reads the screen;
a WM_DELETE_WINDOW message (sent by the tests' qp_close_window) closes the
window as a window manager's close button would (Xvfb has none). Every wait polls a condition with a deadline.
"""

import ctypes
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

# Where the program draws (its window is 1200 x 960 at the window's origin).
MAP_W, MAP_H = 960, 960
WINDOW_W, WINDOW_H = 1200, 960
# The SYSTEM panel's buttons, and the part of the map no label or link
# reaches (the link labels and "Help & Credits" are drawn below y = 940).
CLEAR = (1080, 866)
RESET = (1080, 885)
FIND_PATH = (1080, 904)
QUIT = (1080, 940)
MAP_INSIDE = (0, 0, 956, 936)  # x, y, w, h

END_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


START = time.monotonic()


class Failure(Exception):
    pass


def say(tag, text):
    print(f"{tag} [{time.monotonic() - START:6.1f} s]: {text}", flush=True)


def wait_for(what, predicate, timeout, interval=0.05):
    """Polls predicate() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def need_tools(*tools):
    for tool in tools:
        if subprocess.call(["sh", "-c", f"command -v {tool}"], stdout=subprocess.DEVNULL) != 0:
            raise Failure(f"{tool} is not installed (scripts/install-deps.sh installs it)")


_LIBC = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _end_with_parent():
    """Run in the child before exec: the kernel sends it SIGTERM when the
    process that started it ends, however that ends (a parent-death signal)."""
    _LIBC.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class XServer:
    """An Xvfb on a display it picks itself, answering clients once made.

    It ends with stop(), on leaving a `with` block, or with this process,
    whichever comes first; a server that does not come up is stopped before
    the Failure is raised. -noreset: with its last client gone an X server
    resets and turns away whoever connects meanwhile ("x11 not available").
    """

    def __init__(self, work, screen="1280x1024x24", timeout=15):
        need_tools("Xvfb", "xdotool", "import", "xdpyinfo", "xwininfo")
        self.log = open(os.path.join(work, "xvfb.log"), "wb")
        self.process = None
        deadline = time.monotonic() + timeout
        read_end, write_end = os.pipe()
        try:
            try:
                self.process = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", screen,
                     "-nolisten", "tcp"],
                    pass_fds=(write_end,), stdout=self.log, stderr=self.log,
                    preexec_fn=_end_with_parent)
            finally:
                os.close(write_end)
            self.display = ":" + self._display_number(read_end, deadline)
            self.env = dict(os.environ, DISPLAY=self.display)
            # The desktop's scale comes from this server, never from the caller's session.
            self.env.pop("GDK_SCALE", None)
            wait_for(f"the X server on {self.display}",
                     lambda: subprocess.call(["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL) == 0,
                     max(0.0, deadline - time.monotonic()))
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)

    def _display_number(self, read_end, deadline):
        """The number Xvfb writes, with a line feed, once it takes clients."""
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                raise Failure("the X server did not start in time (see xvfb.log)")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("the X server ended before it took clients (see xvfb.log)")
            text += chunk
        number = text.decode(errors="replace").strip()
        if not number.isdigit():
            raise Failure(f"the X server gave no display number but {number!r}")
        return number

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if check and result.returncode != 0:
            raise Failure("xdotool " + " ".join(map(str, args)) + " failed")
        return result.stdout

    def windows(self, name):
        """Ids of the shown top-level windows whose title matches the pattern.

        xwininfo, not xdotool search: that one misses windows without a
        WM_CLASS, such as SDL's message boxes.
        """
        found = []
        for line in self.xwininfo("-root", "-children").splitlines():
            match = re.match(r'\s*(0x[0-9a-f]+) "(.*)":', line)
            if match and re.search(name, match.group(2)):
                window = int(match.group(1), 16)
                if "IsViewable" in self.xwininfo("-id", str(window)):
                    found.append(window)
        return found

    def xwininfo(self, *args):
        return subprocess.run(["xwininfo", *args], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout

    def grab(self, x, y, w, h):
        """The screen's pixels in the rectangle, as RGB bytes row by row."""
        result = subprocess.run(
            ["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8",
             "rgb:-"], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if result.returncode != 0 or len(result.stdout) != w * h * 3:
            return None
        return result.stdout

    def close_window(self, window, closer):
        """Sends WM_DELETE_WINDOW, as a window manager does for its close button,
        with the closer tool (tests/packaging/close_window.cpp)."""
        if subprocess.call([closer, str(window)], env=self.env) != 0:
            raise Failure(f"{closer} could not close the window {window}")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.kill()
        self.log.close()


def _above(channel, level):
    """The channel's bytes as one big number with a byte 1 where a value is
    above the level and 0 elsewhere, so whole images are compared at C speed."""
    return int.from_bytes(channel.translate(bytes(int(v > level) for v in range(256))), "big")


def count(pixels, kind):
    """Pixels of a kind in RGB bytes: "lit" (a channel above 10, not black) or
    "white" (every channel above 200: a lit-up SYSTEM button; at rest they are
    half-transparent white, about 128 grey)."""
    if pixels is None:
        return -1
    r, g, b = pixels[0::3], pixels[1::3], pixels[2::3]
    if kind == "lit":
        return (_above(r, 10) | _above(g, 10) | _above(b, 10)).bit_count()
    if kind == "white":
        return (_above(r, 200) & _above(g, 200) & _above(b, 200)).bit_count()
    raise ValueError(kind)


def default_signals():
    # A background job of a script starts with SIGINT ignored, and the
    # program keeps what its parent ignores; the tests want what a terminal
    # gives.
    for s in END_SIGNALS:
        signal.signal(s, signal.SIG_DFL)


class Program:
    """The program in the X server, in a process group of its own. It is
    started from its own folder, unless a command and a folder are given
    (the Windows build runs under Wine); `env` values of None are removed
    from the environment, and its output goes to the `log` file in `work`."""

    def __init__(self, path, xserver, work, env=None, command=None, cwd=None,
                 log="program.log"):
        self.xserver = xserver
        self.stderr_path = os.path.join(work, log)
        self.stderr = open(self.stderr_path, "wb")
        environment = dict(xserver.env, SDL_VIDEODRIVER="x11")
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        path = os.path.abspath(path)
        self.process = subprocess.Popen(
            command or ["./" + os.path.basename(path)], cwd=cwd or os.path.dirname(path),
            env=environment, stdin=subprocess.DEVNULL, stdout=self.stderr, stderr=self.stderr,
            start_new_session=True, preexec_fn=default_signals)
        self.pid = self.process.pid
        self.window = None

    def wait_window(self, title="^QuenPath - ", timeout=30):
        def up():
            if self.process.poll() is not None:
                raise Failure(f"the program ended with {self.process.returncode} before its "
                              f"window showed:\n{self.output()}")
            ids = self.xserver.windows(title)
            return ids[0] if ids else None
        try:
            self.window = wait_for("the program's window", up, timeout)
        except Failure as failure:
            raise Failure(f"{failure}; the program's processes:\n{self.describe()}"
                          f"\nits output:\n{self.output()}")
        return self.window

    def describe(self):
        """The program and the processes it forked: state and where they wait."""
        lines = []
        for entry in sorted(os.listdir("/proc")):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                with open(f"/proc/{entry}/wchan") as f:
                    wchan = f.read()
            except OSError:
                continue
            if int(entry) == self.pid or int(fields[1]) == self.pid:
                lines.append(f"  pid {entry} state {fields[0]} waiting in {wchan or '-'}")
        return "\n".join(lines)

    def geometry(self):
        out = self.xserver.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def alive(self):
        return self.process.poll() is None

    def rss_kb(self):
        """Resident memory from /proc, in kB."""
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failure("no VmRSS in /proc")

    def wait_exit(self, timeout):
        """The exit code, or None when still running after the timeout."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def output(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.pid, signal.SIGKILL)
            self.process.wait()
        self.stderr.close()


def work_dir(prefix):
    return tempfile.mkdtemp(prefix=prefix, dir=os.environ.get("TMPDIR", "/tmp"))


def main_guard(tag, run):
    """Runs run(), printing PASS or the failure; returns the exit code."""
    try:
        run()
    except Failure as failure:
        say(tag, f"FAIL: {failure}")
        return 1
    say(tag, "PASS")
    return 0


if __name__ == "__main__":
    sys.exit("a module for the e2e-window scripts")
