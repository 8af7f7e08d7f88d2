#!/usr/bin/env python3
"""Takes docs/skin-<index>-<name>.png: the real window in each of the six
colour schemes, on a virtual X server with openbox (run it under xvfb-run, or
with DISPLAY set to a display of your own).

Usage: skin_screenshots.py TRAWLIX_BINARY OUTPUT_FOLDER"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))
import e2e_support as support  # noqa: E402

SKINS = ["black", "blue", "silver", "black7", "blue7", "silver7"]


def window_id(title: str):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                            capture_output=True, text=True)
    ids = result.stdout.split()
    return ids[-1] if ids else None


def main() -> int:
    binary, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for index, name in enumerate(SKINS):
            with tempfile.TemporaryDirectory() as temp_name:
                temp = pathlib.Path(temp_name)
                home = temp / "home"
                home.mkdir()
                env = support.program_environment(temp, home, accessibility=False)
                support.write_hive(temp / "config", {
                    "Language": support.quoted("English"), "LastWizard": support.dword(1),
                    "CB_Color": support.dword(index), "Width": support.dword(980),
                    "Height": support.dword(640), "Left": support.dword(20),
                    "Top": support.dword(20)})
                program = subprocess.Popen([str(binary)], env=env)
                try:
                    window = support.wait_for("the window", lambda: window_id("Trawlix"), 60)
                    time.sleep(2.0)  # the first paint and the window manager's frame
                    target = out / ("skin-%d-%s.png" % (index, name))
                    subprocess.run(["import", "-window", window, str(target)], check=True)
                    print("screenshot:", target)
                    subprocess.run(["wmctrl", "-c", "Trawlix"], check=False)
                    program.wait(timeout=20)
                finally:
                    if program.poll() is None:
                        program.kill()
    finally:
        wm.terminate()
    return 0


if __name__ == "__main__":
    sys.exit(main())
