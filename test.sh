#!/usr/bin/env bash
# Installs what is missing, builds, then runs every test: unit and end-to-end
# tests on the default build, clang-tidy's checks (tools/tidy.sh), the
# layout clang-format gives (tools/format_check.sh), the Debian package
# (built, installed, run and removed: tools/package_test.sh), the unit tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short
# run of each fuzz target (longer runs: tools/fuzz.sh). Exits non-zero on any
# failure.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
cd "$top"
"$top/tools/setup.sh" test
jobs=${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}
status=0
ctest --preset default || status=1
"$top/tools/tidy.sh" || status=1
"$top/tools/format_check.sh" || status=1
# The Debian package built, installed, run and removed (as root only).
"$top/tools/package_test.sh" || status=1
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize || status=1
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz || status=1
exit $status
