#!/usr/bin/env python3
"""The real program's start and end, on the offscreen platform: a relative
folder on the command line means the folder it was typed in (at a first
start and when handed to a running window); SIGTERM, as a logout sends it,
ends the program promptly with the settings and the search boxes' history
saved and its socket gone; with the settings file locked by another process
the end is still prompt and says that the changes were lost."""

import argparse
import fcntl
import pathlib
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import e2e_support as support  # noqa: E402

# What a prompt end is allowed: the window's own clean-up, plus the few
# seconds it keeps trying a locked settings file.
PROMPT_END_SECONDS = 8.0


def base_values():
    return {
        "Language": '"English"',
        "LastWizard": support.dword(100),
        "cbCheckUpd": support.dword(0),
        "CloseToTray": support.dword(1),
        "Location": support.quoted("/"),
    }


class Program:
    def __init__(self, binary, env, cwd, *arguments):
        self.runtime = pathlib.Path(env["XDG_RUNTIME_DIR"])
        self.process = subprocess.Popen([binary, *arguments], env=env, cwd=str(cwd),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)

    def sockets(self):
        return sorted(self.runtime.glob("*-%d-*.socket" % self.process.pid))

    def wait_until_listening(self):
        def listening():
            if self.process.poll() is not None:
                raise SystemExit("the program ended early with %s: %s"
                                 % (self.process.returncode, self.process.stderr.read()))
            return self.sockets()
        support.wait_for("the socket of %d" % self.process.pid, listening, 60.0)
        # The window is up once the socket is; its settings are loaded.
        time.sleep(1.0)
        return self

    def terminate(self):
        """Sends SIGTERM; answers (exit code, seconds to end, standard error)."""
        started = time.monotonic()
        self.process.send_signal(signal.SIGTERM)
        try:
            _, errors = self.process.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            _, errors = self.process.communicate()
        return self.process.returncode, time.monotonic() - started, errors


def hive_text(config_home):
    path = support.hive_path(config_home)
    return path.read_text(encoding="utf-8", errors="replace") if path.exists() else ""


def stored_string(config_home, name):
    match = re.search(r'^"%s"="(.*)"\r?$' % re.escape(name), hive_text(config_home), re.MULTILINE)
    return match.group(1).replace("\\\\", "\\") if match else None


def environment(temp):
    env = support.program_environment(temp, temp, accessibility=False)
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def check_end(label, program, failures, code_wanted=0):
    code, seconds, errors = program.terminate()
    if code != code_wanted:
        failures.append("%s: ended with %s, not %s (%s)" % (label, code, code_wanted,
                                                            errors.strip()[-300:]))
    if seconds > PROMPT_END_SECONDS:
        failures.append("%s: took %.1f s to end after SIGTERM" % (label, seconds))
    if program.sockets():
        failures.append("%s: left its socket %s" % (label, program.sockets()))
    return errors


def first_start_with_a_relative_folder(binary, failures):
    with tempfile.TemporaryDirectory(prefix="trawlix-end-") as temp:
        temp = pathlib.Path(temp)
        env = environment(temp)
        folder = temp / "typed here"
        folder.mkdir()
        support.write_hive(temp / "config", base_values())
        program = Program(binary, env, folder, ".").wait_until_listening()
        check_end("a first start with '.'", program, failures)
        location = stored_string(temp / "config", "Location")
        if location != str(folder):
            failures.append("'.' typed in %s was stored as %r" % (folder, location))
        # The history lists were written: the location's list holds it.
        if "\\MRU_Location]" not in hive_text(temp / "config"):
            failures.append("SIGTERM lost the search boxes' history")


def hand_over_of_a_relative_folder(binary, failures):
    with tempfile.TemporaryDirectory(prefix="trawlix-hand-") as temp:
        temp = pathlib.Path(temp)
        env = environment(temp)
        first_folder, second_folder = temp / "A", temp / "B"
        for folder in (first_folder / "sub", second_folder / "sub"):
            folder.mkdir(parents=True)
        support.write_hive(temp / "config", base_values())
        first = Program(binary, env, first_folder).wait_until_listening()
        try:
            second = subprocess.run([binary, "sub"], env=env, cwd=str(second_folder), timeout=60,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if second.returncode != 0:
                failures.append("the second start ended with %d" % second.returncode)
        finally:
            check_end("the window that took the hand-over", first, failures)
        location = stored_string(temp / "config", "Location")
        if location != str(second_folder / "sub"):
            failures.append("'sub' typed in B made the window search %r" % location)


def end_with_the_settings_locked(binary, failures):
    with tempfile.TemporaryDirectory(prefix="trawlix-lock-") as temp:
        temp = pathlib.Path(temp)
        env = environment(temp)
        support.write_hive(temp / "config", base_values())
        program = Program(binary, env, temp).wait_until_listening()
        lock_path = str(support.hive_path(temp / "config")) + ".lock"
        with open(lock_path, "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            errors = check_end("an end with the settings locked", program, failures,
                               code_wanted=1)
        if "could not be saved" not in errors:
            failures.append("the lost settings were not reported: %r" % errors[-300:])


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    args = parser.parse_args()
    failures = []
    first_start_with_a_relative_folder(args.binary, failures)
    hand_over_of_a_relative_folder(args.binary, failures)
    end_with_the_settings_locked(args.binary, failures)
    for failure in failures:
        print("FAIL:", failure)
    print("ok" if not failures else "%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
