#!/usr/bin/env bash
# The Debian package, built and tried on this machine: tools/package.sh makes
# it, lintian (pedantic) finds no error and no warning in it, a second build
# from scratch in another folder gives the same bytes, apt-get installs it,
# the installed parvella started in an empty folder shows its title screen and
# main menu and finds its help files (the end-to-end tests run against /usr),
# parvella --window opens its window on an Xvfb, its desktop entry is valid,
# starts the window and finds its icon, and apt-get remove takes away
# every file it installed and none of the user's, leaving nothing to purge.
#
# Installing needs root: run as another user it builds and checks the package,
# then says so and skips the rest. One test run at a time on a machine (a
# lock), and the machine is left as it was found: the package removed, and any
# package pulled in as a dependency with it, at the end whatever happens. A
# parvella package installed before is left alone, and the test refuses to
# install.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

exec 8>/tmp/parvella-package-test.lock
flock 8

export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=300 -y -qq)
installed() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 2>/dev/null | awk '$1 == "ii" { print $2 }' | sort; }
fail() {
  echo "package test FAILED: $*" >&2
  exit 1
}
# A parvella package installed before is never removed by the test.
preinstalled=false
if installed | grep -qx parvella; then preinstalled=true; fi

work=$(mktemp -d /tmp/parvella-package-test.XXXXXX)
touch "$work/pulled"
# At the end: the package removed, then the packages its installation
# pulled in, as long as they are still marked as installed automatically.
cleanup() {
  if ! $preinstalled && installed | grep -qx parvella; then "${apt[@]}" remove parvella >/dev/null || true; fi
  local pulled
  pulled=$(comm -12 "$work/pulled" <(apt-mark showauto | sort) || true)
  if [ -n "$pulled" ]; then "${apt[@]}" purge $pulled >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

deb=$(tools/package.sh 2>"$work/package.log" | tail -n 1) || { tail -n 40 "$work/package.log" >&2; fail "tools/package.sh"; }
version=$(dpkg-deb -f "$deb" Version)
echo "package: $deb"
# parvella-data comes along once the build makes it.
with_data=false
[ -x build/package/bin/parvella-data ] && with_data=true

# lintian, pedantic: any error or warning fails; what else it says is shown
# (what packaging/parvella.lintian-overrides overrides, with why, too).
lint=0
lintian --pedantic --display-info --display-experimental --show-overrides --fail-on error,warning "$deb" \
  >"$work/lintian" 2>&1 || lint=$?
grep -v 'running with root privileges' "$work/lintian" || true
[ $lint -eq 0 ] && ! grep -q '^[EW]: ' "$work/lintian" || fail "lintian reports errors or warnings"

# The same commit built again from scratch, in another folder: the same bytes.
again=build/package-again
rm -rf "$again"
deb2=$(PARVELLA_PACKAGE_BUILD=$again tools/package.sh 2>"$work/package.log" | tail -n 1) ||
  { tail -n 40 "$work/package.log" >&2; fail "tools/package.sh in $again"; }
cmp "$deb" "$deb2" || fail "two builds of the package differ: $deb $deb2"
rm -rf "$again"
echo "package: built twice, the same bytes"

# What the package holds.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/contents"
expected=(/usr/bin/parvella /usr/bin/parvosrt /usr/bin/parvdsrt /usr/bin/PARVOSRT /usr/bin/PARVDSRT
  /usr/share/parvella/PARVELLM.HLP /usr/share/parvella/PARVELLO.HLP /usr/share/parvella/parvelld.hlp
  /usr/share/parvella/PARVELLH.hlp /usr/share/parvella/parvella.tps
  /usr/share/man/man1/parvella.1.gz /usr/share/man/man1/parvosrt.1.gz /usr/share/man/man1/parvdsrt.1.gz
  /usr/share/doc/parvella/README.md /usr/share/doc/parvella/copyright /usr/share/doc/parvella/changelog.gz
  /usr/share/applications/parvella.desktop /usr/share/icons/hicolor/scalable/apps/parvella.svg
  /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/parvella.png
  /usr/share/lintian/overrides/parvella)
if $with_data; then
  expected+=(/usr/bin/parvella-data /usr/share/man/man1/parvella-data.1.gz
    /usr/share/bash-completion/completions/parvella-data)
fi
for path in "${expected[@]}"; do
  grep -qx -- "$path" "$work/contents" || fail "the package does not hold $path"
done

# Which of its paths are there before it is installed (directories such as
# /usr/bin are); after the removal exactly these may be.
present() {
  while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
  done <"$work/contents" | sort
}
present >"$work/present.before"

if [ "$(id -u)" -ne 0 ]; then
  echo "package test: the package is built and checked; installing it SKIPPED: that needs root (run tools/package_test.sh as root)"
  exit 0
fi
if $preinstalled; then
  fail "a parvella package is installed on this machine already; it is left alone (apt-get remove parvella, then run the test again)"
fi
# Nothing of the package is kept after a removal for a purge to take.
! dpkg-deb -I "$deb" conffiles >/dev/null 2>&1 || fail "the package has configuration files: $(dpkg-deb -I "$deb" conffiles)"

"${apt[@]}" install --simulate "$deb" | awk '$1 == "Inst" && $2 != "parvella" { print $2 }' | sort >"$work/pulled"
"${apt[@]}" install "$deb" >/dev/null || fail "apt-get install $deb"
installed | grep -qx parvella || fail "parvella is not installed after apt-get install"

for program in parvella parvosrt parvdsrt PARVOSRT PARVDSRT; do
  name=${program,,}
  [ "$(/usr/bin/$program --version)" = "$name $version" ] || fail "$program --version does not give $name $version"
done
pages=(parvella parvosrt parvdsrt PARVOSRT PARVDSRT)
$with_data && pages+=(parvella-data)
if [ ! -e /usr/share/man/man1/parvella.1.gz ]; then
  echo "package test: the manual pages were not unpacked (this machine's dpkg leaves /usr/share/man out)"
elif command -v man >/dev/null; then
  for page in "${pages[@]}"; do
    found=$(man -w "$page" 2>/dev/null) && [ "$(realpath "$found")" = "$(realpath "/usr/share/man/man1/$page.1.gz")" ] ||
      fail "man does not find $page(1)"
    zcat "/usr/share/man/man1/$page.1.gz" | grep -q "\"Parvella $version\"" || fail "$page(1) is not of version $version"
  done
fi
if $with_data; then
  completion=/usr/share/bash-completion/completions/parvella-data
  [ "$(bash -c "source $completion && complete -p parvella-data")" = "complete -F _parvella_data parvella-data" ] ||
    fail "$completion does not complete parvella-data"
  [ "$(/usr/bin/parvella-data --version)" = "parvella-data $version" ] || fail "parvella-data --version"
fi

# The desktop entry, valid and with its icon in the theme.
desktop=/usr/share/applications/parvella.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx 'Terminal=false' "$desktop" && grep -q '^Exec=.* parvella --window --data ' "$desktop" ||
  fail "$desktop does not start parvella --window without a terminal"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "/usr/share/icons/hicolor/48x48/apps/$icon.png" ] && [ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  fail "the desktop entry's icon $icon is not in /usr/share/icons/hicolor"

# The installed parvella in a pseudo-terminal, in empty folders: the title
# screen, the first start's colour dialog and the main menu, F1's help and
# the tips from /usr/share/parvella, the command line.
cmake --build build/default --target e2e_tests -j "${PARVELLA_JOBS:-4}" >/dev/null
env -u PARVELLA_HELP_DIR PARVELLA_PREFIX=/usr build/default/tests/e2e_tests \
  --gtest_filter='FirstStartTest.*:HelpFilesTest.F1PagesThroughTheMainHelp:HelpFilesTest.TheTipsEntryShowsTheTips:Programs/CommandLineTest.*:CommandLine.*:SortProgramTest.PlainLinesIntoAPipe' \
  --gtest_brief=1 || fail "the installed programs fail their end-to-end tests"

# The installed parvella --window: without a display it says so and ends with
# status 1; on an Xvfb the test starts, its window opens, takes keys and
# clicks, and closes (the window's end-to-end test, on /usr).
cmake --build build/default --target window_close_helper -j "${PARVELLA_JOBS:-4}" >/dev/null
PARVELLA_PREFIX=/usr bash tests/e2e/window/window_test.sh /usr/bin/parvella build/default/tests/window_close_helper ||
  fail "the installed parvella --window fails its end-to-end test"

# The user's data: a folder that the installed sort program worked in.
user="$work/user"
mkdir "$user"
record() { printf '\001%s' "$1"; head -c 391 /dev/zero; }  # 393 bytes, a name of one letter
{ record b; record a; } >"$user/OVERVIEW.DAT"
printf 'Main Menu\r\n' >"$user/PARVELLA.CNF"
(cd "$user" && /usr/bin/parvosrt >/dev/null) || fail "parvosrt in the user's folder"
(cd "$user" && sha256sum OVERVIEW.DAT PARVELLA.CNF) >"$work/user.sums"

"${apt[@]}" remove parvella >/dev/null || fail "apt-get remove parvella"
! installed | grep -qx parvella || fail "parvella is still installed after apt-get remove"
! dpkg-query -W -f='${db:Status-Abbrev}\n' parvella 2>/dev/null | grep -q '^rc' ||
  fail "dpkg keeps parvella's configuration files after apt-get remove: something is left to purge"
present >"$work/present.after"
left=$(comm -13 "$work/present.before" "$work/present.after")
[ -z "$left" ] || fail "apt-get remove left these behind: $left"
(cd "$user" && sha256sum --quiet -c "$work/user.sums") || fail "the user's files changed with the removal"

echo "package test passed: $(basename "$deb") built twice alike, lintian clean of errors and warnings, installed, run and removed, nothing left to purge"
