#!/usr/bin/env bash
# Builds and installs parvella if needed, then prints the benchmark figures:
# the terminal figures (terminal_bench) and the find and browser figures on a
# full overview file (find_bench), the sort program beside std::sort
# (sort_bench), and shrink, backup and restore (maintenance_bench). PARVELLA_BUILD picks the build directory
# (default: build/default, set up by tools/setup.sh); arguments go to
# terminal_bench. Exits 1 when a target is missed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs=${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ -z "${PARVELLA_BUILD:-}" ]; then
  "$top/tools/setup.sh"
  build="$top/build/default"
else
  build="$PARVELLA_BUILD"
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs" --target parvella terminal_bench find_bench sort_bench maintenance_bench >/dev/null
cmake --install "$build" --prefix "$build/install" >/dev/null
status=0
PARVELLA_PREFIX="$build/install" "$build/bench/terminal_bench" "$@" || status=1
"$build/bench/find_bench" || status=1
"$build/bench/sort_bench" || status=1
"$build/bench/maintenance_bench" || status=1
exit $status
