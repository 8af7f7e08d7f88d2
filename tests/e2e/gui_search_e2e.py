#!/usr/bin/python3
"""Drives the real Trawlix window on a virtual X server as a user would.

Keys are typed with xdotool into the focused window; the window's texts are
read back through the accessibility bus (AT-SPI), so nothing in the program
knows it is being tested. The search runs over a small tree made here, and
the summary's file count is checked against a walk of that tree.

Usage: gui_search_e2e.py TRAWLIX_BINARY [--screenshot FILE.png]
Run it under `xvfb-run -a dbus-run-session -- ...`.
"""
import argparse
import fnmatch
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import e2e_support as support  # noqa: E402
from e2e_support import wait_for  # noqa: E402

# A small tree that reads like a user's folder, so the screenshot is useful.
DEMO_FILES = {
    "Projects/Trawlix/notes.txt": 2300,
    "Projects/Trawlix/roadmap.txt": 5120,
    "Projects/Trawlix/src/main.cpp": 1800,
    "Projects/Budget 2026.ods": 48211,
    "Projects/meeting-minutes.txt": 912,
    "Documents/letter to bank.txt": 1536,
    "Documents/Invoices/invoice-0412.pdf": 88210,
    "Documents/Invoices/invoice-0413.pdf": 90112,
    "Documents/Invoices/README.TXT": 310,
    "Music/playlist.m3u": 420,
    "Pictures/holiday/beach.jpg": 2_400_000,
    "Pictures/holiday/captions.txt": 640,
    "archive/2019/old-notes.txt": 0,
    "archive/2019/backup.tar.gz": 1_048_576,
}
QUERY = "*.txt"


def make_tree(root: pathlib.Path) -> None:
    # Fixed, spread-out change times, so the list looks like a real folder.
    stamp = 1_760_000_000
    for relative, size in DEMO_FILES.items():
        path = root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"x" * size)
        stamp -= 3_217_000
        os.utime(path, (stamp, stamp))


def expected_count(root: pathlib.Path) -> int:
    return sum(
        1
        for _, _, names in os.walk(root)
        for name in names
        if fnmatch.fnmatch(name.lower(), QUERY.lower())
    )


def write_hive(config_home: pathlib.Path, location: pathlib.Path) -> None:
    """A settings store as an earlier session would have left it."""
    support.write_hive(config_home, {
        "Language": '"English"',
        "LastWizard": support.dword(1),
        "Location": support.quoted(str(location)),
        "Filename": '"*.*"',
        "Advanced": support.dword(0),
        "Threaded": support.dword(1),
        "Width": support.dword(960),
        "Height": support.dword(640),
        "cbCheckUpd": support.dword(0),
    })


def find_node(node, predicate, depth=0):
    if node is None or depth > 60:
        return None
    try:
        if predicate(node):
            return node
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a node may vanish while we walk
        return None
    for child in children:
        found = find_node(child, predicate, depth + 1)
        if found is not None:
            return found
    return None


def application_node(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def xdotool(*args) -> str:
    return subprocess.run(["xdotool", *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--screenshot")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="trawlix-e2e-") as temp:
        temp = pathlib.Path(temp)
        tree = temp / "home" / "demo"
        make_tree(tree)
        env = support.program_environment(temp, temp / "home")
        write_hive(temp / "config", tree)

        # Under load the virtual display can take a moment to accept clients;
        # a program started before that fails to open its window at all.
        wait_for("the display", lambda: subprocess.run(
            ["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0, timeout=30.0)
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = subprocess.Popen([args.binary], env=env)
        try:
            window = wait_for("the main window", lambda: xdotool(
                "search", "--onlyvisible", "--name", "^Trawlix$").split("\n")[0]
                if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Trawlix$"],
                                  capture_output=True).returncode == 0 else None)
            xdotool("windowfocus", "--sync", window)
            app = wait_for("the window on the accessibility bus",
                           lambda: application_node(program.pid))

            # The file-name box has the focus when the window opens; wait for
            # it, so that no key is typed before the window can take it.
            wait_for("the focused file-name box", lambda: find_node(
                app, lambda n: n.getRoleName() == "text" and
                n.getState().contains(pyatspi.STATE_FOCUSED)))
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", "--delay", "30", QUERY)
            wait_for("the typed query", lambda: find_node(
                app, lambda n: n.getRoleName() == "combo box" and n.name == QUERY))
            xdotool("key", "Return")

            summary = wait_for("the search summary", lambda: find_node(
                app, lambda n: (n.name or "").startswith("Searched for ")))
            text = summary.name
            print("summary:", text)
            match = re.search(r"; (\d+) file\(s\) found$", text)
            if not match:
                raise SystemExit("summary has an unexpected form: " + text)
            want = expected_count(tree)
            if int(match.group(1)) != want:
                raise SystemExit("summary counts %s files, the tree holds %d" %
                                 (match.group(1), want))
            if args.screenshot:
                time.sleep(0.5)  # let the last repaint land
                subprocess.run(["import", "-window", window, args.screenshot], check=True)
                print("screenshot:", args.screenshot)
        finally:
            support.stop(program, bus)
    return 0


if __name__ == "__main__":
    sys.exit(main())
