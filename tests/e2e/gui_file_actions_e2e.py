#!/usr/bin/python3
"""Working on found files in the real window under a window manager, as a
user would: a click on a row and F2 rename the file through the rename
dialog; a click on a row and Delete, answered Yes, move it to the trash
(files/ and info/*.trashinfo of the trash in a temporary XDG_DATA_HOME), and
the row leaves the list. Keys and clicks go through xdotool; the window's
rows and buttons are found on the accessibility bus.

Usage: gui_file_actions_e2e.py TRAWLIX_BINARY [--screenshots FOLDER]
Run it under `xvfb-run -a dbus-run-session -- ...`.
"""
import argparse
import pathlib
import subprocess
import sys
import tempfile
import time
import urllib.parse

import pyatspi

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import e2e_support as support  # noqa: E402
from e2e_support import wait_for  # noqa: E402
from gui_search_e2e import application_node, find_node, xdotool  # noqa: E402

FILES = ["alpha.txt", "beta.txt", "gamma.txt"]


def write_hive(config_home: pathlib.Path, location: pathlib.Path) -> None:
    support.write_hive(config_home, {
        "Language": '"English"',
        "LastWizard": support.dword(1),
        "Location": support.quoted(str(location)),
        "Filename": '"*.txt"',
        "Advanced": support.dword(0),
        "Width": support.dword(960),
        "Height": support.dword(640),
        "cbCheckUpd": support.dword(0),
        # Closing the window ends the program instead of hiding it in the tray.
        "CloseToTray": support.dword(0),
    })


def cell(app, stem):
    """The list's name cell of the file `stem`, or None."""
    return find_node(app, lambda n: n.getRoleName() == "table cell" and
                     (n.name or "") in (stem, stem + ".txt"))


def click(node) -> None:
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(extents.x + extents.width // 2),
            str(extents.y + extents.height // 2))
    xdotool("click", "1")


def screenshot(folder, name) -> None:
    if folder:
        time.sleep(0.5)  # let the last repaint land
        path = pathlib.Path(folder) / name
        subprocess.run(["import", "-window", "root", str(path)], check=True)
        print("screenshot:", path)


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--screenshots")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="trawlix-actions-") as temp:
        temp = pathlib.Path(temp)
        tree = temp / "home" / "found"
        tree.mkdir(parents=True)
        for name in FILES:
            (tree / name).write_text(name + "\n")
        env = support.program_environment(temp, temp / "home")
        write_hive(temp / "config", tree)
        trash = temp / "data" / "Trash"

        wait_for("the display", lambda: subprocess.run(
            ["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0, timeout=30.0)
        manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: subprocess.run(
            ["wmctrl", "-m"], capture_output=True).returncode == 0, 30.0)
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = subprocess.Popen([args.binary], env=env)
        try:
            def main_window():
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                        str(program.pid), "--name", "^Trawlix$"],
                                       capture_output=True, text=True)
                return found.stdout.split()[0] if found.returncode == 0 and found.stdout else None
            window = wait_for("the main window", main_window)
            xdotool("windowactivate", "--sync", window)
            app = wait_for("the window on the accessibility bus",
                           lambda: application_node(program.pid))
            wait_for("the focused file-name box", lambda: find_node(
                app, lambda n: n.getRoleName() == "text" and
                n.getState().contains(pyatspi.STATE_FOCUSED)))
            xdotool("key", "Return")
            for name in FILES:
                wait_for("the row of " + name, lambda: cell(app, name[:-4]))

            # Rename: a click on the row, F2, a new name, Enter.
            click(cell(app, "alpha"))
            xdotool("key", "F2")
            wait_for("the rename dialog", lambda: find_node(
                app, lambda n: n.getRoleName() == "push button" and
                (n.name or "").replace("&", "") == "Rename"))
            screenshot(args.screenshots, "rename-dialog.png")
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", "30", "renamed.txt")
            xdotool("key", "Return")
            wait_for("the renamed file", lambda: (tree / "renamed.txt").exists())
            if (tree / "alpha.txt").exists():
                raise SystemExit("alpha.txt is still there after the rename")
            wait_for("the renamed row", lambda: cell(app, "renamed"))

            # Delete: a click on the row, Delete, Yes; the file goes to the trash.
            click(cell(app, "beta"))
            xdotool("key", "Delete")
            yes = wait_for("the question", lambda: find_node(
                app, lambda n: n.getRoleName() == "push button" and
                (n.name or "").replace("&", "") == "Yes"))
            screenshot(args.screenshots, "delete-question.png")
            click(yes)
            wait_for("the file gone from its folder", lambda: not (tree / "beta.txt").exists())
            trashed = trash / "files" / "beta.txt"
            info = trash / "info" / "beta.txt.trashinfo"
            if trashed.read_text() != "beta.txt\n":
                raise SystemExit("the trash does not hold beta.txt whole")
            lines = info.read_text().splitlines()
            want = "Path=" + urllib.parse.quote(str(tree / "beta.txt"))
            if lines[0] != "[Trash Info]" or want not in lines or not any(
                    line.startswith("DeletionDate=") for line in lines):
                raise SystemExit("unexpected trash record: %r" % lines)
            wait_for("the row gone from the list", lambda: cell(app, "beta") is None)
            if cell(app, "gamma") is None or cell(app, "renamed") is None:
                raise SystemExit("a row that was not deleted left the list")
            screenshot(args.screenshots, "after-delete.png")
            print("renamed alpha.txt and trashed beta.txt; the list follows")

            subprocess.run(["wmctrl", "-i", "-c", window], check=True)
            program.wait(timeout=30)
        finally:
            support.stop(program, bus)
            manager.terminate()
            manager.wait(timeout=10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
