#!/usr/bin/env bash
# Long fuzz runs: builds the fuzz preset (clang's libFuzzer), then runs each
# fuzz target for the given number of seconds (default 300) on its corpus.
# The corpus grows in build/fuzz/fuzz-corpus/<target>; a crash input is saved
# in tests/fuzz/crashes/<target>/, where the build replays it as a test from
# then on. Prints the executions of each target and the crashes found.
#
#   tools/fuzz.sh [seconds] [target...]     e.g. tools/fuzz.sh 600 key_decoder
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
seconds="${1:-300}"
shift || true
"$top/tools/setup.sh" test >/dev/null || exit 1
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null || exit 1

bin="$top/build/fuzz/tests/fuzz"
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in "$bin"/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

status=0
printf '%-20s %12s %10s %8s\n' target executions exec/s crashes
for t in "${targets[@]}"; do
  corpus="$top/build/fuzz/fuzz-corpus/$t"
  crashes="$top/tests/fuzz/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  log="$top/build/fuzz/fuzz-$t.log"
  before=$(find "$crashes" -type f | wc -l)
  "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$corpus" "$top/tests/fuzz/seeds/$t" "$crashes" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  found=$(( $(find "$crashes" -type f | wc -l) - before ))
  printf '%-20s %12s %10s %8s\n' "$t" "${runs:-?}" "${rate:-?}" "$found"
  if [ $rc -ne 0 ] || [ "$found" -gt 0 ]; then
    status=1
    echo "  see $log" >&2
  fi
  # An empty folder is not kept.
  rmdir "$crashes" 2>/dev/null || true
done
exit $status
