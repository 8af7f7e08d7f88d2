#!/usr/bin/env python3
"""Times trawlix-cli against GNU find, fd, grep and ripgrep on the same
machine in one run, after checking that each pair prints the same set of
paths (as fd-benchmarks does), and prints the times and ratios.

The read-ahead section times trawlix-cli (every core, the default) against
fd and ripgrep with a warm cache and, where /proc/sys/vm/drop_caches can be
written (as root), with a cold one: the caches are dropped before each cold
run. It also checks that the output is byte for byte that of --jobs 1.

Every command runs once to compare outputs (which also warms the cache) and
then --runs more times, the commands of a scenario taking turns so that a
change in the machine's load falls on all of them alike. The median wall
time counts; the median CPU time (user + system) is printed beside it, as it
is steadier on a busy machine. Output goes to /dev/null for every tool alike.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

ENV = dict(os.environ, LC_ALL="C")


def output_set(cmd):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=ENV)
    return set(result.stdout.split(b"\n")) - {b""}


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


DROP_CACHES = "/proc/sys/vm/drop_caches"


def drop_caches():
    """Empties the page, dentry and inode caches; False where not allowed."""
    try:
        os.sync()
        with open(DROP_CACHES, "w") as control:
            control.write("3\n")
        return True
    except OSError:
        return False


def timed_run(cmd, cold=False):
    """(wall seconds, CPU seconds) of one run."""
    if cold:
        drop_caches()
    cpu = children_cpu()
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)
    return time.perf_counter() - start, children_cpu() - cpu


def median_times(cmds, runs, cold=False):
    """Median (wall, CPU) per command, the commands taking turns (and the
    first of each round changing from round to round)."""
    samples = [[] for _ in cmds]
    for round_number in range(runs):
        order = list(range(len(cmds)))
        if round_number % 2:
            order.reverse()
        for i in order:
            samples[i].append(timed_run(cmds[i], cold))
    return [(statistics.median(w for w, _ in each), statistics.median(c for _, c in each))
            for each in samples]


def peak_kib(cmd):
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=ENV)
    return int(result.stderr.split()[-1])


def describe_difference(ours, theirs, name):
    only_ours = sorted(ours - theirs)
    only_theirs = sorted(theirs - ours)
    lines = [f"    OUTPUTS DIFFER from {name}: {len(only_ours)} only in trawlix-cli, "
             f"{len(only_theirs)} only in {name}"]
    for path in only_ours[:3]:
        lines.append(f"      trawlix-cli only: {path.decode(errors='replace')}")
    for path in only_theirs[:3]:
        lines.append(f"      {name} only: {path.decode(errors='replace')}")
    return "\n".join(lines)


# A target is (kind, bound): ("<=", 1.0) no slower, ("<", 1.0) faster.
def target_text(target):
    return f"{target[0]} {target[1]:.2f}"


def meets(ratio, target):
    return ratio <= target[1] if target[0] == "<=" else ratio < target[1]


def scenario(title, ours, others, runs, rows, cold=False):
    """ours: (label, argv); others: [(label, argv, target ratio or None)]."""
    print(f"\n== {title}")
    reference = output_set(ours[1])
    print(f"    trawlix-cli prints {len(reference)} paths")
    for label, cmd, _ in others:
        theirs = output_set(cmd)
        if theirs == reference:
            print(f"    same set of paths as {label}")
        else:
            print(describe_difference(reference, theirs, label))
    times = median_times([ours[1]] + [cmd for _, cmd, _ in others], runs, cold)
    our_wall, our_cpu = times[0]
    print(f"    {ours[0]:<30} {our_wall:7.3f} s wall {our_cpu:7.3f} s CPU")
    for (label, _, target), (wall, cpu) in zip(others, times[1:]):
        ratio = our_wall / wall if wall > 0 else float("inf")
        cpu_ratio = our_cpu / cpu if cpu > 0 else float("inf")
        verdict = ""
        if target is not None:
            verdict = "  (target %s: %s)" % (target_text(target),
                                             "met" if meets(ratio, target) else "MISSED")
        print(f"    {label:<30} {wall:7.3f} s wall {cpu:7.3f} s CPU   ratio {ratio:5.2f} wall, "
              f"{cpu_ratio:5.2f} CPU{verdict}")
        rows.append((title, label, ratio, cpu_ratio, target))


def same_bytes_as_single_walk(cli_args):
    """Whether trawlix-cli prints exactly the bytes of --jobs 1."""
    default = subprocess.run(cli_args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=ENV)
    single = subprocess.run(cli_args[:1] + ["--jobs", "1"] + cli_args[1:], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=ENV)
    return default.stdout == single.stdout, len(default.stdout)


def read_ahead_scenarios(cli, fd, rg, args, rows):
    """The read-ahead walk on every core against fd and ripgrep, warm and cold."""
    name_root, mask = "/usr", "*.h"
    content_root, phrase = args.content_source, args.content_phrase
    name_cli = [cli, "--name", mask, name_root]
    content_cli = [cli, "--content", phrase, content_root]
    print("\n== read-ahead output against --jobs 1")
    for cmd in (name_cli, content_cli):
        same, size = same_bytes_as_single_walk(cmd)
        print(f"    {' '.join(cmd[1:])}: {'identical' if same else 'DIFFERENT'} "
              f"({size} bytes)")
        rows.append((f"output of {' '.join(cmd[1:])}", "--jobs 1", 1.0 if same else 9.9, 0.0,
                     ("<=", 1.0)))
    cold_possible = drop_caches()
    kinds = [("warm", False, args.runs, 0.8)]
    if cold_possible:
        kinds.append(("cold", True, args.cold_runs, 1.0))
    else:
        print(f"\n(no cold runs: {DROP_CACHES} cannot be written here)")
    for kind, cold, runs, goal in kinds:
        if fd:
            scenario(f"{kind} name search '{mask}' in {name_root}",
                     ("trawlix-cli --name", name_cli),
                     [("fd -L -u -t f -g -i", [fd, "-L", "-u", "-t", "f", "-g", "-i", mask,
                                               name_root], ("<=", goal))],
                     runs, rows, cold)
        if rg:
            scenario(f"{kind} content search '{phrase}' in {content_root}",
                     ("trawlix-cli --content", content_cli),
                     [("rg -L -l -i -F -uuu", [rg, "-L", "-l", "-i", "-F", "-uuu", phrase,
                                               content_root], ("<=", goal))],
                     runs, rows, cold)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", default=os.environ.get("TRAWLIX_CLI", ""))
    parser.add_argument("--tree", default="/tmp/trawlix-bench-tree")
    parser.add_argument("--source", default="/usr/include")
    parser.add_argument("--phrase", default="mutex")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cold-runs", type=int, default=3)
    parser.add_argument("--content-source", default="/usr/include")
    parser.add_argument("--content-phrase", default="copyright")
    parser.add_argument("--read-ahead-only", action="store_true",
                        help="only the read-ahead section (fd and ripgrep, warm and cold)")
    args = parser.parse_args()

    cli = args.cli
    if not cli or not os.access(cli, os.X_OK):
        sys.exit(f"trawlix-cli not found at '{cli}'; pass --cli PATH or set TRAWLIX_CLI")
    fd = shutil.which("fdfind") or shutil.which("fd")
    rg = shutil.which("rg")
    rows = []
    read_ahead_scenarios(cli, fd, rg, args, rows)
    if args.read_ahead_only:
        print_summary(rows)
        return 0
    subprocess.run([sys.executable, os.path.join(here, "make_tree.py"), args.tree], check=True)

    # trawlix-cli follows linked folders and lists links to files: find -L
    # and fd -L are the equivalent walks; fd and rg also need -u to see
    # hidden and ignored files.
    for root, mask in (("/usr", "*.h"), (args.tree, "*.h")):
        others = [("find -L -type f -iname", ["find", "-L", root, "-type", "f", "-iname", mask], ("<=", 1.0))]
        if fd:
            others.append(("fd -L -u -t f -g -i", [fd, "-L", "-u", "-t", "f", "-g", "-i", mask, root],
                           None))
        scenario(f"name search '{mask}' in {root}", ("trawlix-cli --name", [cli, "--name", mask, root]),
                 others, args.runs, rows)
        scenario(f"name search '{mask}' in {root}, threaded",
                 ("trawlix-cli --name --threaded", [cli, "--threaded", "--name", mask, root]),
                 others[:1], args.runs, rows)

    others = [("grep -RliF", ["grep", "-RliF", args.phrase, args.source], ("<", 1.0))]
    if rg:
        others.append(("rg -l -i -F -uuu -L", [rg, "-l", "-i", "-F", "-uuu", "-L", args.phrase,
                                              args.source], ("<=", 1.5)))
    scenario(f"content search '{args.phrase}' in {args.source}",
             ("trawlix-cli --content", [cli, "--content", args.phrase, args.source]), others,
             args.runs, rows)

    print("\n== peak memory of a walk over /usr (every file listed)")
    ours = peak_kib([cli, "/usr"])
    find = peak_kib(["find", "-L", "/usr", "-type", "f"])
    print(f"    trawlix-cli {ours / 1024:6.1f} MiB  (target < 20 MiB: "
          f"{'met' if ours < 20 * 1024 else 'MISSED'})")
    print(f"    find -L     {find / 1024:6.1f} MiB")

    print_summary(rows)
    return 0


def print_summary(rows):
    print("\n== summary (ratio = trawlix-cli time / other time; below 1 is faster)")
    for title, label, ratio, cpu_ratio, target in rows:
        goal = target_text(target) if target is not None else "-"
        verdict = "" if target is None else ("met" if meets(ratio, target) else "MISSED")
        print(f"    {title:<56} vs {label:<22} wall {ratio:5.2f}  CPU {cpu_ratio:5.2f}  "
              f"goal {goal} {verdict}")


if __name__ == "__main__":
    sys.exit(main())
