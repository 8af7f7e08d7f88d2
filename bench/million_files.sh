#!/bin/sh
# Lists every name of one folder holding 1,000,000 empty files with
# trawlix-cli, GNU find and fd, and prints each one's median wall time, CPU
# time and peak memory over --runs runs (default 5), then the ratios of
# trawlix-cli to fd. Goal: trawlix-cli <= 1.0 x `fdfind -u`, memory <= fd's.
#   bench/million_files.sh [path/to/trawlix-cli] [--runs N] [--files N]
# The folder is made in $TMPDIR (or /tmp) and removed afterwards; it takes
# about 1 GB of inodes and directory blocks on ext4.
set -eu
cli=build/release/src/cli/trawlix-cli
runs=5
files=1000000
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    *) cli=$1; shift ;;
  esac
done
[ -x "$cli" ] || { echo "no trawlix-cli at $cli" >&2; exit 2; }
if ! command -v fdfind >/dev/null 2>&1 && ! command -v fd >/dev/null 2>&1; then
  echo "installing fd-find" >&2
  apt-get install -y fd-find >/dev/null
fi
fd=$(command -v fdfind || command -v fd)

base=${TMPDIR:-/tmp}
echo "free space where the folder goes:"
df -h "$base" | tail -1
folder=$(mktemp -d "$base/trawlix-million-XXXXXX")
trap 'rm -rf "$folder"' EXIT INT TERM
echo "creating $files files in $folder ..."
python3 - "$folder/d" "$files" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
os.mkdir(folder)
for i in range(count):
    os.close(os.open(f"{folder}/file-{i:07d}.dat", os.O_CREAT | os.O_WRONLY, 0o644))
PY
dir="$folder/d"

# Every tool lists every file once; the counts must agree before timing.
count() { "$@" | wc -l; }
n_cli=$(count "$cli" "$dir")
n_find=$(count find "$dir" -type f)
n_fd=$(count "$fd" -u -t f . "$dir")
echo "names listed: trawlix-cli $n_cli, find $n_find, fd $n_fd"
[ "$n_cli" = "$n_find" ] && [ "$n_cli" = "$n_fd" ] || { echo "counts differ" >&2; exit 1; }

# time_runs NAME CMD...: median wall s, CPU s and peak KiB of $runs runs.
time_runs() {
  name=$1; shift
  out=$(mktemp)
  i=0
  while [ $i -lt "$runs" ]; do
    /usr/bin/time -f "%e %U %S %M" -o "$out.t" "$@" >/dev/null
    cat "$out.t" >>"$out"
    i=$((i + 1))
  done
  python3 - "$name" "$out" <<'PY'
import statistics, sys
name, path = sys.argv[1], sys.argv[2]
rows = [list(map(float, line.split())) for line in open(path) if line.strip()]
wall = statistics.median(r[0] for r in rows)
cpu = statistics.median(r[1] + r[2] for r in rows)
mem = statistics.median(r[3] for r in rows)
print(f"{name:12s} wall {wall:6.2f} s  cpu {cpu:6.2f} s  peak {mem/1024:7.1f} MiB")
with open(path + ".sum", "w") as f:
    f.write(f"{wall} {cpu} {mem}\n")
PY
  cat "$out.sum" >"$folder/$name.sum"
  rm -f "$out" "$out.t" "$out.sum"
}

time_runs trawlix-cli "$cli" "$dir"
time_runs find find "$dir" -type f
time_runs fd "$fd" -u -t f . "$dir"
python3 - "$folder" <<'PY'
import sys
folder = sys.argv[1]
read = lambda name: list(map(float, open(f"{folder}/{name}.sum").read().split()))
cli, fd = read("trawlix-cli"), read("fd")
print(f"trawlix-cli / fd: wall {cli[0]/fd[0]:.2f} x, cpu {cli[1]/fd[1]:.2f} x, memory {cli[2]/fd[2]:.2f} x")
PY
