#!/usr/bin/env bash
# Runs a program live in its window, with the real keyboard, pointer and clock, and keeps what it
# received as a replay, which scripts/record.sh --replay renders frame for frame:
#   scripts/capture.sh [--build-dir DIR] PROGRAM OUT.replay
# The replay is written when the program ends (Esc, its window closed, Ctrl-C or kill), up to its
# last whole frame, beside OUT and then moved in place; an earlier OUT stays until then. The
# program's own exit status is the script's; a bad argument, or a replay that cannot be written,
# gives one line on stderr and status 2. The format: docs/replay.md.
set -euo pipefail
repo=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/program_path.sh
. "$repo/scripts/program_path.sh"
# shellcheck source=scripts/preload_path.sh
. "$repo/scripts/preload_path.sh"

fail() {
  echo "capture.sh: $*" >&2
  exit 2
}
usage() {
  fail "${1:+$1: }usage: scripts/capture.sh [--build-dir DIR] PROGRAM OUT.replay"
}
# shellcheck source=scripts/build_dir_option.sh
. "$repo/scripts/build_dir_option.sh"

[ $# -eq 2 ] || usage
program="$1"
output="$2"
unknown=$(program_path . "$program" 2>&1) || fail "$unknown"
[ -d "$output" ] && fail "output '$(shown "$output")' is a folder"
outdir=$(CDPATH='' cd -- "$(dirname -- "$output")" 2>/dev/null && pwd) ||
  fail "no folder '$(shown "$(dirname -- "$output")")' for the replay"
[ -w "$outdir" ] || fail "cannot write in the folder '$(shown "$outdir")'"
output="$outdir/$(basename -- "$output")"
[ -n "${DISPLAY:-}" ] || fail "no display (DISPLAY is not set): capture runs the program in its window"

if [ -z "$build_dir" ]; then
  "$repo/scripts/setup.sh"
  "$repo/scripts/build.sh" default capture "$program" >/dev/null
  build_dir="$repo/build/release"
fi
program_file=$(program_path "$build_dir" "$program")
library="$build_dir/tools/recorder/libcapture.so"
[ -x "$program_file" ] || fail "no program $program_file: build it first"
[ -f "$library" ] || fail "no capture library $library: build it first"

work=$(mktemp -d) || fail "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
library=$(preload_path "$library" "$work" 2>&1) || fail "$library"

# The program runs as a job of its own (a shell without job control would start it with Ctrl-C
# ignored); Ctrl-C and a kill of the script are passed on to it, so that it writes its replay.
set -m
LD_PRELOAD="$library" CAPTURE_REPLAY="$output" CAPTURE_PROGRAM="$program" "$program_file" &
pid=$!
set +m
for signal in INT TERM HUP; do
  # shellcheck disable=SC2064  # the signal's name and the pid are fixed here
  trap "kill -s $signal $pid 2>/dev/null || true" "$signal"
done
# wait returns early when a trapped signal comes; the program may still be writing its replay.
while :; do
  status=0
  wait "$pid" || status=$?
  kill -0 "$pid" 2>/dev/null || break
done
exit "$status"
