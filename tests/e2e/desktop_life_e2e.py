#!/usr/bin/env python3
"""The program among the desktop's others, with two real processes on a
virtual display under a window manager: a second start hands its folder to
the first and ends with exit code 0, and brings the first back from the task
bar; with "Polygamy" both run; the global hot keys bring a minimised window
back; the autostart and file-manager entries are written as valid desktop
entries and removed again when the options are off."""

import argparse
import pathlib
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import e2e_support as support  # noqa: E402


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def base_values(**extra):
    values = {
        "Language": '"English"',
        "LastWizard": support.dword(1),
        "cbCheckUpd": support.dword(0),
        "CloseToTray": support.dword(0),
        "Location": support.quoted("/"),
    }
    values.update({name: support.dword(value) for name, value in extra.items()})
    return values


class Program:
    def __init__(self, binary, env, *arguments):
        self.process = subprocess.Popen([binary, *arguments], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None

    def wait_for_window(self):
        self.window = support.wait_for("the main window of %d" % self.process.pid,
                                       self.find_window)
        return self

    def find_window(self):
        result = run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                     "--name", "^Trawlix$")
        if self.process.poll() is not None:
            raise SystemExit("the program ended early with %s" % self.process.returncode)
        return result.stdout.split()[0] if result.returncode == 0 and result.stdout else None

    def hidden(self) -> bool:
        state = run("xprop", "-id", self.window, "_NET_WM_STATE").stdout
        return "_NET_WM_STATE_HIDDEN" in state

    def minimise(self):
        run("xdotool", "windowminimize", "--sync", self.window)
        support.wait_for("the window to be minimised", self.hidden, 20.0)

    def close(self):
        subprocess.run(["wmctrl", "-i", "-c", self.window], check=True)
        try:
            return self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.kill()
            raise SystemExit("the window did not close")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def stored_string(config_home, name):
    text = support.hive_path(config_home).read_text(encoding="utf-8", errors="replace")
    match = re.search(r'^"%s"="(.*)"\r?$' % re.escape(name), text, re.MULTILINE)
    return match.group(1).replace("\\\\", "\\") if match else None


def validate(path: pathlib.Path, failures):
    if not path.is_file():
        failures.append("%s was not written" % path)
        return
    result = run("desktop-file-validate", str(path))
    if result.returncode != 0:
        failures.append("%s does not validate: %s" % (path, result.stdout + result.stderr))


def folder_actions(temp: pathlib.Path):
    """The file managers' folder actions the program writes with cbShell on."""
    data = temp / "data"
    return [data / "kservices5" / "ServiceMenus" / "trawlix-search.desktop",
            data / "kio" / "servicemenus" / "trawlix-search.desktop",
            data / "nemo" / "actions" / "trawlix-search.nemo_action",
            data / "nautilus" / "scripts" / "Search... (with Trawlix)"]


def hand_over(binary, failures):
    with tempfile.TemporaryDirectory(prefix="trawlix-life-") as temp:
        temp = pathlib.Path(temp)
        env = support.program_environment(temp, temp, accessibility=False)
        target = temp / "Folder With Capitals"
        target.mkdir()
        (target / "notes.txt").write_text("x")
        support.write_hive(temp / "config", base_values(AutoStart=1, cbShell=1))
        first = Program(binary, env).wait_for_window()
        try:
            first.minimise()
            # A file names its folder; the letter case of the path is kept.
            second = subprocess.run([binary, str(target / "notes.txt")], env=env, timeout=60,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if second.returncode != 0:
                failures.append("the second start ended with %d" % second.returncode)
            support.wait_for("the first window to come back", lambda: not first.hidden(), 20.0)
            windows = run("xdotool", "search", "--onlyvisible", "--name", "^Trawlix$").stdout.split()
            if len(windows) != 1:
                failures.append("%d windows after the hand-over" % len(windows))

            # The hot keys: Alt+Ctrl+F (the user's default) and Win+F.
            for keys in ("ctrl+alt+f", "super+f"):
                first.minimise()
                run("xdotool", "key", keys)
                try:
                    support.wait_for("%s to bring the window back" % keys,
                                     lambda: not first.hidden(), 20.0)
                except SystemExit as error:
                    failures.append(str(error))
            validate(temp / "config" / "autostart" / "Trawlix.desktop", failures)
        finally:
            code = first.close()
        if code != 0:
            failures.append("the first instance ended with %d" % code)
        location = stored_string(temp / "config", "Location")
        if location != str(target) + "/":
            failures.append("the location stored at the end is %r, not the handed-over folder"
                            % location)
        # The close saved the settings, which writes the file-manager actions;
        # never an application entry, which would take over opening folders.
        for action in folder_actions(temp):
            if not action.is_file():
                failures.append("%s was not written" % action)
        if (temp / "data" / "applications").exists():
            failures.append("an application entry was written for folders")

        # Both options off: the next start removes the autostart entry, its
        # save the file-manager entries.
        support.write_hive(temp / "config", base_values(AutoStart=0, cbShell=0))
        again = Program(binary, env).wait_for_window()
        again.close()
        for leftover in [temp / "config" / "autostart" / "Trawlix.desktop",
                         *folder_actions(temp)]:
            if leftover.exists():
                failures.append("%s stayed with its option off" % leftover)


def polygamy(binary, failures):
    with tempfile.TemporaryDirectory(prefix="trawlix-many-") as temp:
        temp = pathlib.Path(temp)
        env = support.program_environment(temp, temp, accessibility=False)
        support.write_hive(temp / "config", base_values(Polygamy=1, AutoStart=0, cbShell=0))
        programs = [Program(binary, env).wait_for_window() for _ in range(2)]
        try:
            if any(p.process.poll() is not None for p in programs):
                failures.append("with multiple instances allowed a start ended")
        finally:
            for program in programs:
                program.close()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    args = parser.parse_args()
    failures = []
    support.wait_for("the display", lambda: run("xdotool", "getdisplaygeometry").returncode == 0,
                     30.0)
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        support.wait_for("the window manager", lambda: run("wmctrl", "-m").returncode == 0, 30.0)
        hand_over(args.binary, failures)
        polygamy(args.binary, failures)
    finally:
        manager.terminate()
    for failure in failures:
        print("FAIL:", failure)
    print("ok" if not failures else "%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
