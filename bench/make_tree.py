#!/usr/bin/env python3
"""Creates the large benchmark tree once and reuses it.

The tree is deterministic: the same seed gives the same folders and names,
so timings from different runs compare. A marker file records the number of
entries; a tree without it (an interrupted run) is rebuilt from scratch.
"""
import argparse
import os
import random
import shutil
import sys

MARKER = ".trawlix-bench-complete"
EXTENSIONS = ["c", "h", "cpp", "hpp", "txt", "md", "py", "json", "o", "rs", "js", "html",
              "png", "cfg", "log", "H", "C", "TXT"]
WORDS = ["alpha", "build", "cache", "delta", "event", "frame", "graph", "index", "jolly",
         "kernel", "layer", "model", "node", "output", "parse", "query", "route", "store",
         "table", "util", "view", "walk", "xform", "yield", "zone"]


def plan(entries, depth, branching):
    folders = sum(branching ** level for level in range(1, depth + 1))
    per_folder = -(-(entries - folders) // (folders + 1))  # the root holds files too
    return folders, per_folder


def build(root, entries, depth, branching, seed):
    rng = random.Random(seed)
    folders, per_folder = plan(entries, depth, branching)
    tmp = root + ".partial"
    shutil.rmtree(tmp, ignore_errors=True)
    created = 0

    def fill(folder, level):
        nonlocal created
        for i in range(per_folder):
            stem = f"{rng.choice(WORDS)}_{rng.choice(WORDS)}{i}"
            if rng.random() < 0.03:
                stem = "." + stem  # a few hidden files, as real trees have
            fd = os.open(os.path.join(folder, f"{stem}.{rng.choice(EXTENSIONS)}"),
                         os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
            os.close(fd)
            created += 1
        if level == depth:
            return
        for b in range(branching):
            sub = os.path.join(folder, f"{rng.choice(WORDS)}-{level}-{b}")
            os.mkdir(sub)
            created += 1
            fill(sub, level + 1)

    os.makedirs(tmp)
    fill(tmp, 0)
    with open(os.path.join(tmp, MARKER), "w") as marker:
        marker.write(f"{created}\n")
    shutil.rmtree(root, ignore_errors=True)
    os.rename(tmp, root)
    return created


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root", nargs="?", default="/tmp/trawlix-bench-tree")
    parser.add_argument("--entries", type=int, default=500_000)
    parser.add_argument("--depth", type=int, default=5)
    parser.add_argument("--branching", type=int, default=6)
    parser.add_argument("--seed", type=int, default=20240101)
    args = parser.parse_args()

    marker = os.path.join(args.root, MARKER)
    if os.path.exists(marker):
        with open(marker) as f:
            count = int(f.read().strip() or 0)
        if count >= args.entries:
            print(f"reusing {args.root} ({count} entries)")
            return 0
    print(f"creating {args.root} ({args.entries} entries or more) ...", flush=True)
    count = build(args.root, args.entries, args.depth, args.branching, args.seed)
    print(f"created {args.root} ({count} entries)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
