#!/usr/bin/env bash
# Builds and installs parvella if needed, then prints the benchmark figures:
# the terminal figures (terminal_bench), the find and browser figures on a
# full overview file (find_bench), the sort program (sort_bench), and
# shrink, backup and restore (maintenance_bench), parvella-data's export
# and import beside a Python script (data_bench), its site beside the CSV
# export of both databases (site_bench), and parvella --window on Xvfb
# (window_bench); the file work's rows, each
# a ratio to the floor measured in the same run, are gathered at the end.
# PARVELLA_BUILD picks the build directory (default: build/default, set up
# by tools/setup.sh); arguments go to terminal_bench. Exits 1 when a target
# is missed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs=${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ -z "${PARVELLA_BUILD:-}" ]; then
  "$top/tools/setup.sh" test
  build="$top/build/default"
else
  build="$PARVELLA_BUILD"
  # A new folder gets the programs and the benchmarks, without the tests.
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVELLA_TESTS=OFF -DPARVELLA_BENCH=ON >/dev/null
fi
# Everything the installation holds (the sort programs, the help files, the
# manual pages) and the benchmarks.
cmake --build "$build" -j "$jobs" >/dev/null
cmake --install "$build" --prefix "$build/install" >/dev/null
status=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
PARVELLA_PREFIX="$build/install" "$build/bench/terminal_bench" "$@" || status=1
"$build/bench/find_bench" | tee -a "$log" || status=1
PARVELLA_PREFIX="$build/install" "$build/bench/sort_bench" | tee -a "$log" || status=1
"$build/bench/maintenance_bench" | tee -a "$log" || status=1
PARVELLA_PREFIX="$build/install" "$build/bench/data_bench" || status=1
PARVELLA_PREFIX="$build/install" "$build/bench/site_bench" || status=1
# parvella --window on an X server of its own, on a display number no other
# server holds.
number=$((300 + $$ % 500))
while [ -e "/tmp/.X$number-lock" ] || grep -q "/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; do
  number=$((number + 1))
done
Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'rm -f "$log"; kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do DISPLAY=":$number" xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
echo
DISPLAY=":$number" PARVELLA_PREFIX="$build/install" "$build/bench/window_bench" || status=1
# The file work's rows once more, together: each a ratio to the floor (one
# read, one write, a sync, a rename of the same file) measured in its run.
echo
echo "File work against the floor (best of the runs; medians beside each row above):"
grep -E "x the floor \(goal|transfers alone|fallback against that one read" "$log" || true
exit $status
