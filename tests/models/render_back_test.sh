#!/usr/bin/env bash
# The model record.sh writes is the frame: plainloom's cloth (which has no flames to hide it)
# exported at a frame, drawn again by model_view in the program's window, view, light and turn,
# gives the program's own frame of that number, pixel for pixel.
#   render_back_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir="$1"
build_dir="$2"
work=$(mktemp -d)
started=()
cleanup() {
  [ ${#started[@]} -eq 0 ] || kill "${started[@]}" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=scripts/xvfb_display.sh
. "$source_dir/scripts/xvfb_display.sh"

record() {
  "$source_dir/scripts/record.sh" plainloom "$1" --frame 300 --build-dir "$build_dir"
}
record "$work/frame.png" && record "$work/frame.obj" || exit 1
start_xvfb "$work" || { echo "$xvfb_fault"; exit 1; }
DISPLAY=":$display" timeout 60 "$build_dir/tests/models/model_view" "$work/frame.obj" 60 \
  "$work/frame.png" 0
