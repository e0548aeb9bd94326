#!/usr/bin/env bash
# Builds the Debian package parvella_<version>_<arch>.deb from the package
# preset (Release, installed under /usr) in build/package/, and prints its
# path. It holds whatever `cmake --install` puts in place, with the
# dependencies worked out from the programs (dpkg-shlibdeps, from dpkg-dev).
# Install it with: apt-get install ./build/package/parvella_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset package >&2
cmake --build --preset package -j "$jobs" >&2
rm -f build/package/parvella_*.deb
(cd build/package && cpack -G DEB >&2)
ls "$PWD"/build/package/parvella_*.deb
