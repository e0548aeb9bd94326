#!/usr/bin/env bash
# Installs what is missing of a set of Debian packages, then configures and
# builds the default preset and installs it into build/default/install.
#
#   tools/setup.sh run          what building and running the programs needs (./run.sh)
#   tools/setup.sh test         that, and the tools of the tests and benchmarks (./test.sh;
#                               the default when no set is named)
#   tools/setup.sh --list SET   prints the set's packages, one a line, and does nothing else
#
# The run set builds without the tests and benchmarks, unless the test set is
# installed already: then the build is the whole one, as ./test.sh leaves it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Building and running. g++, cmake, make and pkg-config build; ncurses draws
# the text screen; hershey-fonts-data holds the fonts' strokes; libchafa
# (with glib's headers) puts graphics on the terminal, libsixel the sixels in
# the 16 PC colours. scdoc writes the manual pages; rsvg-convert (librsvg2-bin)
# makes the icon's sizes. cairo draws parvella-data's trend chart, in DejaVu
# Sans; CLI11, nlohmann-json and libcsv read parvella-data's arguments, JSON
# and CSV. SDL2 shows parvella --window, in the PC's font from console-data,
# read through zlib.
run_packages=(g++ cmake make pkg-config libncurses-dev
  hershey-fonts-data
  libchafa-dev libglib2.0-dev libsixel-dev
  scdoc
  librsvg2-bin
  libcairo2-dev fonts-dejavu-core
  nlohmann-json3-dev libcli11-dev libcsv-dev
  libsdl2-dev console-data zlib1g-dev
)
# The tests and benchmarks, on top of the run set. GoogleTest runs the unit
# and end-to-end tests, libvterm is the end-to-end tests' terminal, benchmark
# the benchmarks'. clang-16 with its runtime holds libFuzzer for the fuzz
# targets (clang 14 lacks std::source_location with this libstdc++). libpng
# writes the title screen's pictures in the tests; libxml2 reads the chart's
# SVG back, fontconfig finds its font. mandoc and man-db check the manual
# pages; dpkg-dev works out the package's dependencies (tools/package.sh),
# lintian and file check it; desktop-file-validate (desktop-file-utils) checks
# its desktop entry and gio (libglib2.0-bin) launches it as a desktop does.
# strace holds a program's locks back in the end-to-end tests, so a race is
# met every time. python3 checks that
# docs/architecture.md draws the floors of the table, the package's copyright
# file and the icons. poppler-utils (pdftotext, pdfinfo, pdffonts, pdfimages)
# reads the printed scorecards and handicap cards back. chromium loads the
# pages of parvella-data's site in the end-to-end tests, headless, and tidy
# checks that each is valid HTML. clang-format-16 and clang-tidy-16 check the
# sources' layout and look for faults (tools/format_check.sh, tools/tidy.sh).
# The window's end-to-end test and benchmark run parvella --window on Xvfb
# and type with xdotool; xwd (x11-apps) reads its pixels back, Xlib
# (libx11-dev) closes it, xdpyinfo (x11-utils) tells when the server is up.
test_packages=(libgtest-dev libvterm-dev libbenchmark-dev
  clang-16 libclang-rt-16-dev
  libpng-dev libxml2-dev libfontconfig-dev
  mandoc man-db
  dpkg-dev lintian file desktop-file-utils libglib2.0-bin
  strace
  python3
  poppler-utils
  chromium tidy
  clang-format-16 clang-tidy-16
  xvfb xdotool x11-apps x11-utils libx11-dev
)

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
set_name=${1:-test}
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: tools/setup.sh [--list] [run|test]" >&2
    exit 2
    ;;
esac
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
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

# The tests and benchmarks are built when their tools are there.
with_tests=ON
if [ "$set_name" = run ] && [ -n "$(missing_of "${test_packages[@]}")" ]; then with_tests=OFF; fi
jobs=${PARVELLA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset default -DPARVELLA_TESTS=$with_tests -DPARVELLA_BENCH=$with_tests >/dev/null
cmake --build --preset default -j "$jobs"
cmake --install build/default >/dev/null
