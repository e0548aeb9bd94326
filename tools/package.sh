#!/usr/bin/env bash
# Builds the Debian package parvella_<version>_<arch>.deb from the package
# preset (Release, installed under /usr) in build/package/, or in the folder
# PARVELLA_PACKAGE_BUILD names, and prints its path. It holds whatever
# `cmake --install` puts in place, with the dependencies worked out from the
# programs (dpkg-shlibdeps, from dpkg-dev).
# Install it with: apt-get install ./build/package/parvella_*.deb
#
# Two builds of one commit give the same bytes: SOURCE_DATE_EPOCH (unless
# set already) is the time of the last commit, or outside a git checkout the
# date of the changelog's newest entry; it dates the manual pages and every
# file the package holds, and the sources' paths are written relative to the
# tree (the package preset's -ffile-prefix-map).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
fi
export SOURCE_DATE_EPOCH
build=${PARVELLA_PACKAGE_BUILD:-build/package}
jobs=${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset package -B "$build" >&2
cmake --build "$build" -j "$jobs" >&2
rm -f "$build"/parvella_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$(cd "$build" && pwd)"/parvella_*.deb
