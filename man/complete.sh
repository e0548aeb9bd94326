#!/usr/bin/env bash
# Checks that the manual pages and the README keep up with the code: every
# environment variable a program reads (a getenv, the data command's
# environment() and CLI11 envname() calls, and PARVELLA_DRIVE_<letter>) is
# described in a manual page, each one the interactive program or the sort
# programs read in parvella(1) or parvosrt(1); and every key of the record
# browser has its item in parvella(1) and its row in the README's Keys table.
#
#   complete.sh SOURCE_DIR
set -uo pipefail
top="$1"
man="$top/man"
status=0
fail() {
  printf '%s\n' "$*"
  status=1
}

names() {  # the variables read by the sources given
  grep -ohE '(getenv|environment|envname)\("[A-Z_][A-Z0-9_]*"\)' "$@" | sed -E 's/.*\("([^"]*)"\)/\1/' | sort -u
}
program_sources=$(find "$top/platform" "$top/shell" "$top/toolkit" "$top/coursedb" "$top/overview" \
  "$top/directory" "$top/maintenance" "$top/handicap" "$top/sortprog" -name '*.cpp' -o -name '*.h' | sort)
data_sources=$(find "$top/datatool" -name '*.cpp' -o -name '*.h' | sort)
# shellcheck disable=SC2086
program_names=$(names $program_sources)
# shellcheck disable=SC2086
data_names=$(names $data_sources)
grep -q 'PARVELLA_DRIVE_' "$top/platform/files/drives.cpp" && program_names+=$'\nPARVELLA_DRIVE_A\nPARVELLA_DRIVE_B'

for name in $program_names; do
  grep -qE "\*$name\*" "$man/parvella.1.scd" "$man/parvosrt.1.scd" ||
    fail "parvella(1): $name is read by the program but not described under ENVIRONMENT"
done
for name in $data_names; do
  grep -qE "\*$name\*" "$man/parvella-data.1.scd" ||
    fail "parvella-data(1): $name is read by the command but not described under ENVIRONMENT"
done

browser=$(sed -n '/^## Record browser/,/^## /p' "$man/parvella.1.scd")
for key in B E + - F C D F1 Esc; do
  grep -qxF "*$key*" <<<"$browser" || fail "parvella(1): the record browser's key $key has no item"
  grep -qE "^\| record browser \| ([^|]*[ ,])?${key//+/\\+}[, ]" "$top/README.md" ||
    fail "README.md: the record browser's key $key has no row in the Keys table"
done
for section in ENVIRONMENT FILES 'EXIT STATUS' EXAMPLES; do
  grep -qx "# $section" "$man/parvella.1.scd" || fail "parvella(1): no $section section"
done

[ $status -eq 0 ] && echo "complete: the pages and the README name every variable and browser key"
exit $status
