#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, then configures and
# builds the default preset and installs it into build/default/install.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang-16 with its runtime holds libFuzzer for the fuzz targets (clang 14
# lacks std::source_location with this libstdc++). libpng writes the title
# screen's pictures in the tests; hershey-fonts-data holds the fonts' strokes;
# libchafa (with glib's headers) puts graphics on the terminal, libsixel the
# sixels in the 16 PC colours. The Debian
# package: scdoc writes the manual pages, mandoc and man-db check them,
# dpkg-dev works out the package's dependencies, lintian checks it. cairo
# draws parvella-data's trend chart, in DejaVu Sans; nlohmann-json writes its
# JSON; libxml2 reads the chart's SVG back in the tests. CLI11, nlohmann-json
# and libcsv read parvella-data's arguments, JSON and CSV. strace holds a
# program's locks back in the end-to-end tests, so a race is met every time.
# python3 checks that docs/architecture.md draws the floors of the table.
# poppler-utils (pdftotext, pdfinfo, pdffonts, pdfimages) reads the printed
# scorecards and handicap cards back in the tests.
# clang-format-16 and clang-tidy-16 check the sources' layout and look for
# faults (tools/format_check.sh, tools/tidy.sh). chromium loads the pages of
# parvella-data's site in the end-to-end tests, headless, and tidy checks
# that each is valid HTML. rsvg-convert (librsvg2-bin) makes the icon's sizes;
# desktop-file-validate (desktop-file-utils) checks the desktop entry.
packages=(g++ cmake make pkg-config libncurses-dev libgtest-dev libvterm-dev libbenchmark-dev clang-16 libclang-rt-16-dev
  libpng-dev hershey-fonts-data libchafa-dev libglib2.0-dev
  libsixel-dev
  dpkg-dev
  lintian
  scdoc
  mandoc
  file
  man-db
  libcairo2-dev
  nlohmann-json3-dev
  libxml2-dev
  fonts-dejavu-core
  libfontconfig-dev
  libcli11-dev
  libcsv-dev
  strace
  python3
  poppler-utils
  clang-format-16
  clang-tidy-16
  chromium
  tidy
  librsvg2-bin
  desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; elif command -v sudo >/dev/null 2>&1; then sudo="sudo"; else sudo="none"; fi
  if [ "$sudo" = none ]; then
    echo "These packages are missing. Install them with:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
cmake --install build/default >/dev/null
