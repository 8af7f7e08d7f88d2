#!/usr/bin/python3
"""Drives the real Trawlix window by keyboard alone on a virtual X server.

Which control has the focus is read over the accessibility bus, as a screen
reader would. Checked: every Tab stop is a control on screen and Tab comes
round; F10 reaches the ribbon's tabs and its commands, Enter clicks one and
Esc goes back; Esc with a drop-down open leaves the window open; Ctrl+A in
the file-name box selects the box's text even when the list holds rows.

Usage: gui_keyboard_e2e.py TRAWLIX_BINARY
Run it under `xvfb-run -a dbus-run-session -- ...`.
"""
import pathlib
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import e2e_support as support  # noqa: E402
from e2e_support import wait_for  # noqa: E402
from gui_search_e2e import application_node, find_node, make_tree, write_hive, xdotool  # noqa: E402


def focused(app):
    """The control with the keyboard focus: the deepest focused node, since
    the window frame reports the focused state as well. Only nodes on screen
    count: a list on a page not in view still calls its current cell focused
    and showing. Focus that really leaves the screen finds nothing, and fails."""
    node = find_node(app, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED) and
                     n.getRoleName() not in ("frame", "window", "application") and
                     on_screen(n))
    while node is not None:
        inner = None
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None and child.getState().contains(pyatspi.STATE_FOCUSED):
                inner = child
                break
        if inner is None:
            return node
        node = inner
    return None


def describe(node) -> str:
    """Role and name; a box's text part is named by its combo box."""
    if node is None:
        return "nothing"
    name = node.name
    if not name and node.parent is not None:
        name = node.parent.name
    return "%s %r" % (node.getRoleName(), name)


def on_screen(node) -> bool:
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (node.getState().contains(pyatspi.STATE_SHOWING) and extents.width > 2 and
            extents.height > 2)


def press(*keys) -> None:
    xdotool("key", "--clearmodifiers", *keys)
    time.sleep(0.3)


def expect_focus(app, what, predicate, timeout=15.0):
    return wait_for(what, lambda: (lambda n: n if n is not None and predicate(n) else None)(
        focused(app)), timeout=timeout)


def main() -> int:
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="trawlix-keys-") as temp:
        temp = pathlib.Path(temp)
        tree = temp / "home" / "demo"
        make_tree(tree)
        env = support.program_environment(temp, temp / "home")
        write_hive(temp / "config", tree)
        wait_for("the display", lambda: subprocess.run(
            ["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0, timeout=30.0)
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = subprocess.Popen([binary], env=env)
        try:
            def visible_window():
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                        "^Trawlix$"], capture_output=True, text=True)
                return found.stdout.split("\n")[0] if found.returncode == 0 else None

            window = wait_for("the main window", visible_window)
            xdotool("windowfocus", "--sync", window)
            app = wait_for("the window on the accessibility bus",
                           lambda: application_node(program.pid))
            box = expect_focus(app, "the focused file-name box",
                               lambda n: n.getRoleName() == "text", timeout=90.0)

            # Tab: every stop is on screen, and Tab comes back to the box.
            stops = []
            for _ in range(40):
                press("Tab")
                node = focused(app)
                if node is None or not on_screen(node):
                    raise SystemExit("Tab stop %d is not on screen: %s" %
                                     (len(stops) + 1, describe(node)))
                stops.append(describe(node))
                if describe(node) == describe(box):
                    break
            else:
                raise SystemExit("Tab never came back to the file-name box: %s" % stops)
            print("tab stops:", ", ".join(stops))

            # F10 reaches the tab strip; Right selects the List tab, Down its
            # first command, Enter clicks it (New Search: back to the Search
            # tab) and Esc steps back out of the ribbon.
            press("F10")
            expect_focus(app, "the ribbon's tab strip", lambda n: n.name == "Ribbon tabs")
            press("Right", "Down")
            expect_focus(app, "the List tab's first command", lambda n: n.name == "New Search")
            press("Return")
            press("Escape")
            expect_focus(app, "the ribbon's tab strip again", lambda n: n.name == "Ribbon tabs")
            press("Escape")
            expect_focus(app, "the file-name box again", lambda n: n.getRoleName() == "text")

            # A search fills the list; Ctrl+A in the box then selects the box's
            # text, so what is typed next replaces it.
            press("Return")
            wait_for("the search summary", lambda: find_node(
                app, lambda n: (n.name or "").startswith("Searched for ")))
            press("F10", "Home", "Escape")
            expect_focus(app, "the file-name box after the search",
                         lambda n: n.getRoleName() == "text")
            press("ctrl+a")
            xdotool("type", "--delay", "30", "*.pdf")
            wait_for("the box holding only the new text", lambda: find_node(
                app, lambda n: n.getRoleName() == "combo box" and n.name == "*.pdf"),
                timeout=10.0)

            # Esc with the box's drop-down open closes the drop-down only.
            press("alt+Down")
            press("Escape")
            time.sleep(0.5)
            if visible_window() is None:
                raise SystemExit("Esc on an open drop-down closed the window")
            print("keyboard: all checks passed")
        finally:
            support.stop(program, bus)
    return 0


if __name__ == "__main__":
    sys.exit(main())
