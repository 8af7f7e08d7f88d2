#!/usr/bin/python3
"""The real window under a window manager (openbox) on a virtual X server:
its place and size survive restarts exactly, and a place stored off screen
or on a monitor that is gone comes back fully visible.

The window manager frames the window, so the stored corner (the frame's) and
the client's differ by the title bar; a mix-up moves the window at every
start. Geometry is read from the X server with xwininfo and xprop.

Usage: window_placement_e2e.py TRAWLIX_BINARY
Run it under `xvfb-run -a -s "-screen 0 1400x950x24" ...`.
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import e2e_support as support  # noqa: E402
from e2e_support import wait_for  # noqa: E402

SCREEN = (1400, 950)
RESTARTS = 3


def run(*args) -> subprocess.CompletedProcess:
    return subprocess.run(list(args), capture_output=True, text=True)


def write_hive(config_home: pathlib.Path, geometry) -> None:
    left, top, width, height = geometry
    support.write_hive(config_home, {
        "Language": '"English"',
        "LastWizard": support.dword(1),
        "Left": support.dword(left),
        "Top": support.dword(top),
        "Width": support.dword(width),
        "Height": support.dword(height),
        "cbCheckUpd": support.dword(0),
        # Closed with the window manager: the close must end the program.
        "CloseToTray": support.dword(0),
    })


def stored_geometry(config_home: pathlib.Path):
    text = support.hive_path(config_home).read_text(encoding="utf-8", errors="replace")

    def value(name):
        match = re.search(r'"%s"=dword:([0-9a-fA-F]{8})' % name, text)
        if not match:
            raise SystemExit("the store has no %s: %s" % (name, text))
        number = int(match.group(1), 16)
        return number - (1 << 32) if number & 0x80000000 else number

    return tuple(value(name) for name in ("Left", "Top", "Width", "Height"))


def frame_extents(window: str):
    """left, right, top, bottom, once the window manager has framed the window."""
    out = run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
    match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    return tuple(int(g) for g in match.groups()) if match else None


def client_rect(window: str):
    out = run("xwininfo", "-id", window).stdout
    def field(label):
        return int(re.search(label + r":\s*(-?\d+)", out).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
            field("Width"), field("Height"))


class Program:
    """One run of the window: started, framed, measured, closed as a user would."""

    def __init__(self, binary, env):
        self.process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL)
        try:
            self.window = wait_for("the main window", self.find_window)
            wait_for("the window frame", lambda: frame_extents(self.window))
            # Let the placement settle: the program may still fit the frame on screen.
            previous = None
            for _ in range(40):
                time.sleep(0.25)
                current = (client_rect(self.window), frame_extents(self.window))
                if current == previous:
                    break
                previous = current
            self.client = previous[0]
            left, right, top, bottom = previous[1]
            x, y, width, height = self.client
            self.frame = (x - left, y - top, width + left + right, height + top + bottom)
        except BaseException:
            self.kill()
            raise

    def find_window(self):
        result = run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                     "--name", "^Trawlix$")
        return result.stdout.split()[0] if result.returncode == 0 and result.stdout else None

    def close(self):
        subprocess.run(["wmctrl", "-i", "-c", self.window], check=True)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.kill()
            raise SystemExit("the window did not close")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def fully_on_screen(frame) -> bool:
    x, y, width, height = frame
    return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    args = parser.parse_args()
    failures = []

    wait_for("the display", lambda: run("xdotool", "getdisplaygeometry").returncode == 0, 30.0)
    size = tuple(int(v) for v in run("xdotool", "getdisplaygeometry").stdout.split())
    if size != SCREEN:
        raise SystemExit("the display is %dx%d, the test needs %dx%d" % (size + SCREEN))
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for("the window manager", lambda: run("wmctrl", "-m").returncode == 0, 30.0)
        # Stored corner (the frame's) and client size; the first row is a
        # usual place, the others are off screen or on a monitor that is gone.
        cases = [
            ("restarts keep the place", (200, 120, 1000, 600), RESTARTS),
            ("right of the screen", (3000, 300, 900, 600), 1),
            ("above the screen", (300, -400, 900, 600), 1),
            ("a monitor left of this one", (-2500, 1500, 1100, 700), 1),
            ("bigger than the screen", (-20, -20, 1600, 1200), 1),
        ]
        for name, stored, runs in cases:
            with tempfile.TemporaryDirectory(prefix="trawlix-place-") as temp:
                temp = pathlib.Path(temp)
                env = support.program_environment(temp, temp, accessibility=False)
                write_hive(temp / "config", stored)
                first = None
                for start in range(1, runs + 1):
                    program = Program(args.binary, env)
                    print("%s, start %d: frame %s client %s" %
                          (name, start, program.frame, program.client))
                    program.close()
                    saved = stored_geometry(temp / "config")
                    print("  stored %s" % (saved,))
                    if not fully_on_screen(program.frame):
                        failures.append("%s: frame %s is not wholly on the %dx%d screen" %
                                        ((name, program.frame) + SCREEN))
                    # The store holds the frame's corner and the client's size.
                    measured = program.frame[:2] + program.client[2:]
                    if saved != measured:
                        failures.append("%s, start %d: stored %s, the window was at %s" %
                                        (name, start, saved, measured))
                    if first is None:
                        first = measured
                        if runs > 1 and measured != stored:
                            failures.append("%s: stored %s came back as %s" %
                                            (name, stored, measured))
                    elif measured != first:
                        failures.append("%s, start %d: at %s, the first start was at %s" %
                                        (name, start, measured, first))
    finally:
        manager.terminate()
        manager.wait(timeout=10)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
