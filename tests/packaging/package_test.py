#!/usr/bin/env python3
"""The Debian package made from the install rules: its file list, its
metadata checked by the desktop's own validators, and the programs run once
from the unpacked package (never installed on this machine).

usage: package_test.py BUILD-FOLDER
"""
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
APP_ID = "org.velmora.Trawlix"

# Every file the package must hold, below /usr.
EXPECTED = [
    "bin/trawlix",
    "bin/trawlix-cli",
    "share/trawlix/Languages/English.lng",
    "share/trawlix/Help/English/Trawlix.html",
    "share/trawlix/Rules/English/New Search.rules",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/icons/hicolor/scalable/apps/trawlix.svg",
    *[f"share/icons/hicolor/{s}x{s}/apps/trawlix.png" for s in (16, 22, 24, 32, 48, 64, 128, 256)],
    "share/man/man1/trawlix.1.gz",
    "share/man/man1/trawlix-cli.1.gz",
    "share/bash-completion/completions/trawlix",
    "share/bash-completion/completions/trawlix-cli",
    "share/zsh/vendor-completions/_trawlix-cli",
    "share/fish/vendor_completions.d/trawlix-cli.fish",
    "share/fish/vendor_completions.d/trawlix.fish",
]


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=600, **kwargs)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="trawlix-package-")
        made = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                    "-B", cls.work])
        if made.returncode != 0:
            raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
        debs = [f for f in os.listdir(cls.work) if re.fullmatch(r"trawlix_.*\.deb", f)]
        assert len(debs) == 1, os.listdir(cls.work)
        cls.deb = os.path.join(cls.work, debs[0])
        cls.root = os.path.join(cls.work, "root")
        extracted = run(["dpkg-deb", "-x", cls.deb, cls.root])
        assert extracted.returncode == 0, extracted.stderr
        cls.usr = os.path.join(cls.root, "usr")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()

    def test_file_list(self):
        listed = run(["dpkg-deb", "-c", self.deb]).stdout
        files = {line.split(" ./", 1)[1] for line in listed.splitlines() if " ./" in line}
        for path in EXPECTED:
            self.assertIn("usr/" + path, files)
        # Only /usr: nothing in /etc, /opt or the home folders, no test programs.
        outside = sorted(f for f in files if f and not f.startswith("usr"))
        self.assertEqual(outside, [])
        self.assertEqual(sorted(f for f in files if f.startswith("usr/bin/") and f != "usr/bin/"),
                         ["usr/bin/trawlix", "usr/bin/trawlix-cli"])

    def test_depends_names_qt_and_its_plugins(self):
        depends = self.field("Depends")
        for package in ("libqt6widgets6", "libqt6svg6", "qt6-qpa-plugins", "libc6"):
            self.assertIn(package, depends)
        self.assertEqual(self.field("Package"), "trawlix")

    def test_metadata_validates(self):
        share = os.path.join(self.usr, "share")
        desktop = os.path.join(share, "applications", APP_ID + ".desktop")
        if shutil.which("desktop-file-validate"):
            checked = run(["desktop-file-validate", desktop])
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        with open(desktop) as entry:
            text = entry.read()
        # A menu entry only: the program handles no file or folder type.
        self.assertNotIn("MimeType", text)
        self.assertIn("Icon=trawlix\n", text)
        if shutil.which("appstreamcli"):
            checked = run(["appstreamcli", "validate", "--no-net",
                           os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")])
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_programs_run_from_the_package(self):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        cli = os.path.join(self.usr, "bin", "trawlix-cli")
        version = run([cli, "--version"], env=env)
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^trawlix-cli \d+\.\d+\.\d+\n$")
        # A small search over the package's own data.
        found = run([cli, "--name", "*.lng", os.path.join(self.usr, "share", "trawlix")], env=env)
        self.assertEqual(found.returncode, 0, found.stderr)
        self.assertIn("English.lng", found.stdout)
        window = os.path.join(self.usr, "bin", "trawlix")
        for argument, starts in (("--version", "trawlix "), ("--help", "Usage: trawlix ")):
            shown = run([window, argument], env=env)
            self.assertEqual(shown.returncode, 0, shown.stderr)
            self.assertTrue(shown.stdout.startswith(starts), shown.stdout)

    def test_manual_pages_list_every_option(self):
        cli = os.path.join(self.usr, "bin", "trawlix-cli")
        help_text = run([cli, "--help"]).stdout
        options = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", help_text))
        self.assertGreater(len(options), 25)
        with gzip.open(os.path.join(self.usr, "share/man/man1/trawlix-cli.1.gz"), "rt") as page:
            # roff writes a hyphen as "\-".
            text = page.read().replace("\\-", "-")
        for option in sorted(options):
            self.assertIn(option, text)
        # The completions offer the same options.
        share = os.path.join(self.usr, "share")
        for completion in ("bash-completion/completions/trawlix-cli",
                           "zsh/vendor-completions/_trawlix-cli",
                           "fish/vendor_completions.d/trawlix-cli.fish"):
            with open(os.path.join(share, completion)) as f:
                text = f.read().replace("-l ", "--")
            missing = [o for o in sorted(options) if o not in text]
            self.assertEqual(missing, [], completion)


if __name__ == "__main__":
    unittest.main(verbosity=2)
