#!/usr/bin/env bash
# parvella --window on a virtual X display of its own (Xvfb on a display
# number no other server holds), driven with xdotool as a user would: the
# title in real pixels, the main menu's colours, keys, a click on an entry,
# Alt+digit, Ctrl-C as a key, and the window's close button asking what Esc
# asks. Pixels are read back from the window with xwd.
#   window_test.sh PARVELLA WINDOW_CLOSE
# PARVELLA_PREFIX, when set, names the installation to test instead.
set -euo pipefail
parvella="$(realpath "$1")"
close="$(realpath "$2")"
[ -n "${PARVELLA_PREFIX:-}" ] && parvella="$PARVELLA_PREFIX/bin/parvella"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/program.err" ] && sed "s/^/  parvella: /" "$work/program.err" >&2
  [ -s "$work/xvfb.log" ] && sed "s/^/  Xvfb: /" "$work/xvfb.log" >&2
  exit 1
}

# Without a display the window cannot open: said, and code 1.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$parvella" --window >"$work/out" 2>"$work/err"
code=$?
set -e
[ "$code" -eq 1 ] || fail "without a display: exit code $code"
grep -q "needs a display" "$work/err" || fail "without a display: $(cat "$work/err")"

# A display number no X server holds (neither its lock file nor its socket).
taken() { [ -e "/tmp/.X$1-lock" ] || grep -q "/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null; }
number=$((200 + $$ % 500))
while taken "$number"; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp 2>"$work/xvfb.log" &
xvfb=$!
export DISPLAY=":$number"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

mkdir "$work/data"
printf 'Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n1\r\n' >"$work/data/PARVELLA.CNF"
record() { printf "\\$(printf %03o ${#1})%s" "$1"; head -c $((392 - ${#1})) /dev/zero; }  # 393 bytes
{ record PINE; record ASPEN; } >"$work/data/OVERVIEW.DAT"
(cd "$work/data" && exec "$parvella" --window) >"$work/program.out" 2>"$work/program.err" &
program=$!
win="$(timeout 10 xdotool search --sync --name '^Parvella$' | head -1)" || fail "no window"

# The colour of the window's pixel x,y.
color() { xwd -id "$win" -silent | python3 "$here/xwd_colors.py" "$1"; }
# Waits up to 5 s for pixel x,y to be the colour (or, with !, not to be).
expect() {
  local at=$1 want=$2 got=""
  for _ in $(seq 50); do
    got="$(color "$at")"
    if [ "${want#!}" != "$want" ]; then [ "$got" != "${want#!}" ] && return 0; else [ "$got" = "$want" ] && return 0; fi
    sleep 0.1
  done
  fail "pixel $at is $got, expected $want ($3)"
}
key() { xdotool key --window "$win" "$@"; }

yellow=255,255,85 blue=0,0,170 red=170,0,0 green=0,170,0 black=0,0,0

# The window opens at the largest whole scale that fits the screen: 2.
geometry="$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')"
[ "$geometry" = 1280x800 ] || fail "window of $geometry"

# The title's 640 x 480 picture filling the window at 4:3 (1066 x 800),
# centred, its lines drawn again at that size: its double frame.
expect 106,400 $black "left of the title"
expect 107,0 $yellow "the title's outer frame, top left"
expect 1172,799 $yellow "the title's outer frame, bottom right"
expect 1173,400 $black "right of the title"
expect 110,3 $black "inside the frame"
expect 116,400 $yellow "the title's inner frame"
key space

# The main menu at scale 2: the title window blue, the highlight bar red.
expect 100,40 $blue "the title window"
expect 433,353 $red "the highlight bar on the first entry"
key Down
expect 433,385 $red "the highlight bar on the second entry"
expect 433,353 $blue "the first entry, no longer highlighted"

# A click on an entry moves the highlight bar there, through the scale.
xdotool mousemove --window "$win" 500 420 click 1
expect 433,417 $red "the highlight bar on the third entry, clicked"
expect 433,385 $blue "the second entry, no longer highlighted"

# F1 and Alt+1 open the help (green), Esc leaves it.
for help in F1 alt+1; do
  key "$help"
  expect 100,226 $green "the help window after $help"
  key Escape
  expect 100,226 $black "the main menu after the help"
done

# Ctrl-C is a key: the program goes on.
key ctrl+c
sleep 0.5
kill -0 "$program" 2>/dev/null || fail "Ctrl-C ended the program"
expect 100,40 $blue "the main menu after Ctrl-C"

# F5 in the course overview module runs the sort program: the database
# comes out sorted, and the program's lines go onto the window's screen,
# not to parvella's standard output.
key Up Up Return
expect 270,645 $red "the overview module's function keys"
key F5
expect 330,375 $blue "the sort question"
key y
sorted="$({ record ASPEN; record PINE; } | sha256sum)"
for _ in $(seq 100); do [ "$(sha256sum <"$work/data/OVERVIEW.DAT")" = "$sorted" ] && break; sleep 0.1; done
[ "$(sha256sum <"$work/data/OVERVIEW.DAT")" = "$sorted" ] || fail "F5 did not sort OVERVIEW.DAT"
expect 330,375 "!$blue" "the module after the sort"
[ ! -s "$work/program.out" ] || fail "the sort program wrote to parvella's output: $(cat "$work/program.out")"
key Escape
expect 330,300 $blue "the module's exit question"
key y
expect 433,353 $red "the main menu after the module, on its first entry"

# The close button asks what Esc asks here: whether to leave; Y leaves.
before="$(color 241,257)"
"$close" "$win"
expect 241,257 "!$before" "the exit question"
kill -0 "$program" 2>/dev/null || fail "the close request ended the program without asking"
key y 2>/dev/null || true  # the window may be gone before the key's release is sent
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
set +e
wait "$program"
code=$?
set -e
program=""
[ "$code" -eq 0 ] || fail "exit code $code after Y: $(cat "$work/program.err")"
echo "window test passed"
