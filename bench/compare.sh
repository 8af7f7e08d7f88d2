#!/bin/sh
# Whole-program comparison of trawlix-cli with find, fd, grep and ripgrep.
# Usage: bench/compare.sh [path/to/trawlix-cli] [compare.py options...]
# Without a path it uses build/release (building trawlix-cli there first).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")

if [ $# -gt 0 ] && [ -x "$1" ] && [ ! -d "$1" ]; then
  cli=$1
  shift
else
  build="$repo/build/release"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTRAWLIX_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" --target trawlix-cli -j2 >/dev/null
  cli="$build/src/cli/trawlix-cli"
fi

for tool in find grep; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is not installed" >&2; exit 2; }
done
command -v fdfind >/dev/null || command -v fd >/dev/null || echo "compare.sh: fd not installed, skipped" >&2
command -v rg >/dev/null || echo "compare.sh: ripgrep not installed, skipped" >&2

exec python3 "$here/compare.py" --cli "$cli" "$@"
