#!/usr/bin/env bash
# Runs a command in a real terminal on a private X server and takes PNG
# screenshots of the terminal's window, to see what a person sees there.
#
#   tools/terminal_shots.sh [options] -- COMMAND [ARG...]
#
# Options (the steps run in the order given, after the terminal has started):
#   --display :N          X display to start Xvfb on (default $SHOTS_DISPLAY or :42)
#   --terminal NAME       xterm (with -ti vt340, so it has sixels), xterm-plain
#                         (no sixels), kitty, or tmux (tmux inside a plain xterm)
#   --size COLSxROWS      the terminal's size in cells (default 80x24)
#   --wait SECONDS        wait (a step; 2 s are waited once before the first step)
#   --keys KEY...         send X key names (xdotool key syntax, one argument)
#   --type TEXT           type text into the window
#   --resize WxH          resize the window to W x H pixels
#   --shot FILE.png       take a screenshot of the window
#   --install             install the packages below with apt-get first
#
# The command runs through sh -c and the terminal stays open after it ends, so
# its last picture can be taken. The terminals are developer tools, not what
# the program needs to build or run; their packages:
packages=(xvfb xterm kitty tmux x11-apps x11-utils imagemagick xdotool xfonts-base fonts-dejavu-core
  libgl1-mesa-dri)
#
# Example:
#   tools/terminal_shots.sh --terminal xterm --size 80x25 --wait 3 \
#     --shot /tmp/title.png -- parvella
set -euo pipefail

display=${SHOTS_DISPLAY:-:42}
terminal=xterm
size=80x24
steps=()
install=no
while [ $# -gt 0 ]; do
  case $1 in
  --display) display=$2; shift 2 ;;
  --terminal) terminal=$2; shift 2 ;;
  --size) size=$2; shift 2 ;;
  --wait | --keys | --type | --resize | --shot) steps+=("$1" "$2"); shift 2 ;;
  --install) install=yes; shift ;;
  --) shift; break ;;
  *) echo "terminal_shots: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "terminal_shots: no command given (after --)" >&2; exit 2; }
command_text="$*"

if [ "$install" = yes ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${packages[@]}"
fi

cols=${size%x*}
rows=${size#*x}
export DISPLAY=$display
work=$(mktemp -d /tmp/terminal_shots.XXXXXX)
xvfb_pid=""
term_pid=""
cleanup() {
  [ -n "$term_pid" ] && kill "$term_pid" 2>/dev/null || true
  [ -n "$term_pid" ] && wait "$term_pid" 2>/dev/null || true
  [ "$terminal" = tmux ] && tmux -L "shots${display#:}" kill-server 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Our own X server, unless one already answers on that display.
if ! xdpyinfo >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1600x1200x24 +extension GLX -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { cat "$work/xvfb.log" >&2; exit 1; }
fi

# The command, then a shell that waits, so the window outlives it.
printf '%s\n' "$command_text" 'exec sleep 100000' >"$work/run.sh"
case $terminal in
xterm)
  xterm -ti vt340 -geometry "${cols}x${rows}+0+0" -title shots -e sh "$work/run.sh" &
  ;;
xterm-plain)
  xterm -geometry "${cols}x${rows}+0+0" -title shots -e sh "$work/run.sh" &
  ;;
tmux)
  xterm -geometry "${cols}x${rows}+0+0" -title shots \
    -e tmux -L "shots${display#:}" -f /dev/null new-session sh "$work/run.sh" &
  ;;
kitty)
  # kitty draws with OpenGL 3.3; Mesa's software renderer gives it under Xvfb.
  LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o remember_window_size=no \
    -o "initial_window_width=${cols}c" -o "initial_window_height=${rows}c" \
    -o window_padding_width=0 -o placement_strategy=top-left --title shots sh "$work/run.sh" &
  ;;
*) echo "terminal_shots: unknown terminal $terminal" >&2; exit 2 ;;
esac
term_pid=$!

window=""
for _ in $(seq 100); do
  # The terminal's mapped window (kitty keeps unmapped ones beside it).
  window=$(xdotool search --onlyvisible --pid "$term_pid" 2>/dev/null | tail -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "terminal_shots: the $terminal window did not appear" >&2; exit 1; }
sleep 2

set -- "${steps[@]}"
while [ $# -gt 0 ]; do
  case $1 in
  --wait) sleep "$2" ;;
  # Through XTEST into the focused window: xterm ignores sent events.
  --keys) read -r -a keys <<<"$2"; xdotool windowfocus "$window"; xdotool key "${keys[@]}" ;;
  --type) xdotool windowfocus "$window"; xdotool type "$2" ;;
  --resize) xdotool windowsize "$window" "${2%x*}" "${2#*x}"; sleep 1 ;;
  --shot)
    timeout 30 import -window "$window" "$2"
    echo "$2: $(identify -format '%wx%h' "$2") px"
    ;;
  esac
  shift 2
done
