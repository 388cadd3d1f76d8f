#!/usr/bin/env bash
# Flies emberfield through its 16 fires live, as a person at the keyboard and mouse would, and
# keeps the flight as a replay (scripts/capture.sh):
#   scripts/fly-through-fires.sh OUT.replay
# The program runs in its window on a private Xvfb server; xdotool sends its keys and pointer
# moves through the X server's input (XTest), and the program's real clock paces them, so each
# run is a slightly different flight. scripts/record.sh emberfield OUT.mp4 --replay OUT.replay
# renders one frame for frame. The README's clip (docs/media/flight.*) was made so.
set -euo pipefail
repo=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/xvfb_display.sh
. "$repo/scripts/xvfb_display.sh"

fail() {
  echo "fly-through-fires.sh: $*" >&2
  exit 2
}
[ $# -eq 1 ] || fail "usage: scripts/fly-through-fires.sh OUT.replay"
output="$1"

"$repo/scripts/setup.sh" media
"$repo/scripts/build.sh" default capture emberfield >/dev/null

work=$(mktemp -d)
started=()
capture=""
cleanup() {
  [ -z "$capture" ] || kill "$capture" 2>/dev/null || true
  [ ${#started[@]} -eq 0 ] || kill "${started[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" || fail "$xvfb_fault"
export DISPLAY=":$display"

"$repo/scripts/capture.sh" --build-dir "$repo/build/release" emberfield "$output" &
capture=$!
xdotool search --sync --name '^emberfield$' >/dev/null

# Moves the pointer by DX, DY in STEPS even steps, one every 20 ms: a hand's turn of the view.
turn() {
  local dx="$1" dy="$2" steps="$3"
  for _ in $(seq "$steps"); do
    xdotool mousemove_relative -- $((dx / steps)) $((dy / steps))
    sleep 0.02
  done
}

sleep 1
xdotool key 3 # the big fire
sleep 0.5
xdotool key 5 # the nine fires above
sleep 0.5
turn -300 -720 40 # up towards the nine
sleep 0.5
xdotool keydown w # closer
sleep 0.7
xdotool keyup w
xdotool keydown d # round them, the view kept on them
turn -1500 0 120
xdotool keyup d
xdotool keydown w # into them
sleep 0.6
xdotool keyup w
sleep 1
xdotool key Escape
wait "$capture"
capture=""
