"""What every script that drives the real window needs: a clean home for the
program, a settings store as an earlier session would have left it, and
patient waiting on a loaded virtual display."""

import os
import pathlib
import subprocess
import time

HIVE_HEADER = "Windows Registry Editor Version 5.00"
PROGRAM_KEY = "HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix"


def program_environment(temp: pathlib.Path, home: pathlib.Path,
                        accessibility: bool = True) -> dict:
    """The environment of a program whose settings, caches and runtime files
    all live under `temp`, so no run sees another's."""
    env = dict(os.environ)
    env.update({
        "HOME": str(home),
        "XDG_CONFIG_HOME": str(temp / "config"),
        "XDG_DATA_HOME": str(temp / "data"),
        "XDG_CACHE_HOME": str(temp / "cache"),
        "XDG_RUNTIME_DIR": str(temp / "runtime"),
        "QT_QPA_PLATFORM": "xcb",
        "LC_ALL": "C.UTF-8",
        # A first run would otherwise ask for the language and offer the wizard.
        "TRAWLIX_NO_FIRST_RUN_OFFERS": "1",
    })
    if accessibility:
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
    (temp / "runtime").mkdir(mode=0o700, exist_ok=True)
    return env


def hive_path(config_home: pathlib.Path) -> pathlib.Path:
    return config_home / "Velmora" / "registry.reg"


def dword(number: int) -> str:
    return "dword:%08x" % (number & 0xFFFFFFFF)


def write_hive(config_home: pathlib.Path, values: dict, subkeys: dict = None) -> None:
    """Writes the settings store: `values` under the program's key, and each
    of `subkeys` (name -> {value name: data}) under its own key."""
    lines = [HIVE_HEADER, "", "[%s]" % PROGRAM_KEY]
    lines += ['"%s"=%s' % (name, data) for name, data in values.items()]
    for key, key_values in (subkeys or {}).items():
        lines += ["", "[%s\\%s]" % (PROGRAM_KEY, key)]
        lines += ['"%s"=%s' % (name, data) for name, data in key_values.items()]
    path = hive_path(config_home)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\r\n".join(lines) + "\r\n", encoding="utf-8")


def quoted(text: str) -> str:
    return '"%s"' % text.replace("\\", "\\\\")


def wait_for(what, predicate, timeout=90.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(0.1)
    raise SystemExit("timed out waiting for " + what)


def stop(program: subprocess.Popen, bus: subprocess.Popen) -> None:
    """Ends the program, killing it if it will not go, and its accessibility bus."""
    program.terminate()
    try:
        program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        program.kill()
    bus.terminate()
