#!/usr/bin/env bash
# Checks built manual pages: mandoc's lint at warning level and above (its
# style notes are left out: lines over 80 bytes once scdoc has added its
# escapes, and the page's name in small letters in the title, as scdoc
# writes it), and groff's warnings through man. scdoc writes a paragraph macro at every blank
# line of its source, also before a section heading and after one; mandoc
# reports each such redundant macro ("skipping paragraph macro"), which
# changes nothing in the output, so those lines alone are let through.
# Anything else is printed, and the check fails.
set -uo pipefail
status=0
for page in "$@"; do
  found=$(mandoc -T lint -W warning "$page" 2>&1 |
    grep -v -E 'WARNING: skipping paragraph macro: PP (empty|after SH|after SS)$' || true)
  if command -v man >/dev/null; then
    warned=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warned" ] || found+="${found:+$'\n'}$warned"
  fi
  if [ -n "$found" ]; then
    printf '%s\n' "$found"
    status=1
  fi
done
[ $status -eq 0 ] && echo "clean: $*"
exit $status
