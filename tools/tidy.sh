#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source the default
# build compiles, from its compile_commands.json; a finding fails the run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build/default"
jobs=${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -f "$build/compile_commands.json" ] || cmake --preset default >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The sources the build writes (the fonts' tables) are left out; clang's
# -Wconversion also warns on sign changes, which g++'s, the build's, does not.
run-clang-tidy-16 -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-sign-conversion "^$top/(?!build/)" >"$log" 2>&1 || status=$?
grep -v -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter=' \
  -e '^clang-tidy-16 .*-quiet' "$log" >&2 || true
[ "$status" -eq 0 ] && echo "clang-tidy: no findings"
exit "$status"
