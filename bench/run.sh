#!/usr/bin/env bash
# Builds and installs parvella if needed, then prints the benchmark figures.
# PARVELLA_BUILD picks the build directory (default: build/default, set up
# by tools/setup.sh); arguments go to terminal_bench.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs=$(nproc 2>/dev/null || echo 2)
if [ -z "${PARVELLA_BUILD:-}" ]; then
  "$top/tools/setup.sh"
  build="$top/build/default"
else
  build="$PARVELLA_BUILD"
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs" --target parvella terminal_bench >/dev/null
cmake --install "$build" --prefix "$build/install" >/dev/null
PARVELLA_PREFIX="$build/install" exec "$build/bench/terminal_bench" "$@"
