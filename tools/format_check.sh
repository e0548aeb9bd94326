#!/usr/bin/env bash
# Checks that every tracked C++ source is laid out as .clang-format says;
# prints each line that would change and exits non-zero if any would.
# To lay a file out: clang-format-16 -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
# The include check's planted trees are test data: their lines are what its
# expected report names.
git ls-files -z '*.cpp' '*.h' ':!tests/include_check/' | xargs -0 -P "${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}" -n 40 \
  clang-format-16 --dry-run --Werror || exit 1
