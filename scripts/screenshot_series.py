#!/usr/bin/python3
"""Takes the documentation's screenshot series of the real window on a
virtual X server with a window manager (openbox): every ribbon tab, classic
view at the minimum width, the "Predefined..." pop-up with the window at the
screen's right edge, a recent-entry drop-down, and the window after three
restarts. Also docs/main-window.png comes from tests/e2e/gui_search_e2e.py.

Usage: screenshot_series.py TRAWLIX_BINARY OUTPUT_FOLDER
Run it under `xvfb-run -a -s "-screen 0 1400x950x24" dbus-run-session -- ...`.
"""
import argparse
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))
import e2e_support as support  # noqa: E402
import gui_search_e2e as e2e  # noqa: E402  (the demo tree and the AT-SPI helpers)

# Visible tabs in advanced mode, XT view, in ribbon order.
# The tabs a user can select (Plugins is disabled until plug-ins exist).
TABS = ["search", "list", "advanced", "extras", "setup", "about"]
TAB_ROW_Y = 36  # client y of the ribbon's tab row
RECENT_NAMES = ["*.txt", "*.pdf;*.odt", "notes*", "*.jpg", "Budget 2026*", "*.cpp;*.h"]


def write_hive(config_home: pathlib.Path, location: pathlib.Path, **extra) -> None:
    values = {
        "Language": '"English"',
        "LastWizard": support.dword(1),
        "Location": support.quoted(str(location)),
        "Filename": '"*.txt"',
        "Advanced": support.dword(1),
        "cbCheckUpd": support.dword(0),
        # Closed with the window manager: the close must end the program.
        "CloseToTray": support.dword(0),
    }
    values.update({name: support.dword(value) for name, value in extra.items()})
    recent = {"F%d" % i: support.quoted(entry) for i, entry in enumerate(RECENT_NAMES)}
    support.write_hive(config_home, values, {"MRU_File_Name": recent})


def shoot(path: pathlib.Path) -> None:
    time.sleep(0.6)  # let the last repaint land
    subprocess.run(["import", "-window", "root", str(path)], check=True)
    print("screenshot:", path)


class Session:
    """The program once, from a given store, until closed like a user does."""

    def __init__(self, binary, env):
        self.process = subprocess.Popen([binary], env=env)
        self.window = e2e.wait_for("the main window", self.find_window)
        e2e.wait_for("the window frame", lambda: "=" in subprocess.run(
            ["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"], capture_output=True,
            text=True).stdout)
        time.sleep(1.8)  # the window settles its place once framed
        e2e.xdotool("windowactivate", "--sync", self.window)
        self.app = e2e.wait_for("the window on the accessibility bus",
                                lambda: e2e.application_node(self.process.pid))

    def find_window(self):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.process.pid), "--name", "^Trawlix$"],
                                capture_output=True, text=True)
        return result.stdout.split()[0] if result.returncode == 0 and result.stdout else None

    def node(self, role, name):
        return e2e.wait_for("the %s %r" % (role, name), lambda: e2e.find_node(
            self.app, lambda n: n.getRoleName() == role and n.name == name))

    def click_node(self, node):
        import pyatspi
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        e2e.xdotool("mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2))
        e2e.xdotool("click", "1")

    def next_tab(self, button="5"):
        # The wheel over the tab row steps to the next selectable tab (4: the previous).
        e2e.xdotool("mousemove", "--window", self.window, "--sync", "600", str(TAB_ROW_Y))
        e2e.xdotool("click", button)
        time.sleep(0.3)

    def close(self):
        subprocess.run(["wmctrl", "-i", "-c", self.window], check=True)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("output")
    args = parser.parse_args()
    out = pathlib.Path(args.output)
    out.mkdir(parents=True, exist_ok=True)

    e2e.wait_for("the display", lambda: subprocess.run(
        ["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0, timeout=30.0)
    width, height = (int(v) for v in e2e.xdotool("getdisplaygeometry").split())
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        e2e.wait_for("the window manager", lambda: subprocess.run(
            ["wmctrl", "-m"], capture_output=True).returncode == 0, timeout=30.0)
        with tempfile.TemporaryDirectory(prefix="trawlix-shots-") as temp:
            temp = pathlib.Path(temp)
            tree = temp / "home" / "demo"
            e2e.make_tree(tree)
            env = support.program_environment(temp, temp / "home")
            config = temp / "config"

            # Every tab, advanced mode, default size and place.
            write_hive(config, tree)
            session = Session(args.binary, env)
            session.click_node(session.node("push button", "Search"))
            e2e.wait_for("the search summary", lambda: e2e.find_node(
                session.app, lambda n: (n.name or "").startswith("Searched for ")))
            # The search leaves the List tab current; the wheel goes back to the first.
            e2e.xdotool("mousemove", "--window", session.window, "--sync", "600", str(TAB_ROW_Y))
            e2e.xdotool("click", "--repeat", "8", "--delay", "100", "4")
            for number, tab in enumerate(TABS, start=1):
                if number > 1:
                    session.next_tab()
                shoot(out / ("tab-%d-%s.png" % (number, tab)))
            # A message box: a changed date format asks to restart on leaving Setup.
            session.next_tab(button="4")  # back from About to Setup
            session.click_node(e2e.wait_for("the date format box", lambda: e2e.find_node(
                session.app, lambda n: n.getRoleName() == "combo box" and
                "yyyy" in (n.name or ""))))
            e2e.xdotool("key", "ctrl+a")
            e2e.xdotool("type", "yyyy-MM-dd")
            session.next_tab()
            e2e.wait_for("the restart question", lambda: e2e.find_node(
                session.app, lambda n: n.name == "Apply Changes"))
            shoot(out / "message-box.png")
            e2e.xdotool("key", "Escape")
            session.close()

            # A recent-entry drop-down and the Predefined pop-up, with the window
            # at the screen's right edge.
            write_hive(config, tree, Left=width, Top=height // 3, Width=900, Height=560)
            session = Session(args.binary, env)
            session.click_node(session.node("combo box", "*.txt"))
            e2e.xdotool("key", "alt+Down")
            shoot(out / "recent-entries.png")
            e2e.xdotool("key", "Escape")
            session.click_node(session.node("push button", "Predefined..."))
            shoot(out / "predefined-at-screen-edge.png")
            e2e.xdotool("key", "Escape")
            session.close()

            # Classic view at the minimum width (the store asks for less).
            write_hive(config, tree, Classic=1, Left=20, Top=20, Width=100, Height=600)
            session = Session(args.binary, env)
            shoot(out / "classic-view-minimum-width.png")
            session.close()

            # Three restarts from a usual place: the window must not move.
            write_hive(config, tree, Left=200, Top=60, Width=1000, Height=700)
            for _ in range(4):
                session = Session(args.binary, env)
                session.close()
            session = Session(args.binary, env)
            shoot(out / "after-three-restarts.png")
            session.close()
    finally:
        bus.terminate()
        manager.terminate()
    return 0


if __name__ == "__main__":
    sys.exit(main())
