#!/usr/bin/env bash
# Records a program frame by frame, the same pixels on every run whatever the machine's speed:
#   scripts/record.sh PROGRAM OUTPUT [options]
# PROGRAM is emberloom, plainloom or emberfield, run unchanged on a private Xvfb server with the
# recorder library (tools/recorder/) preloaded; OUTPUT ends in .mp4, .gif or .png (one frame).
# Frame k of the recording is the program's k-th drawn frame, whatever the machine's speed.
# Paths are taken from the caller's folder.
#
# Options:
#   --first N, --last N   first and last frame recorded (frames count from 1)
#   --frame N             just frame N (same as --first N --last N)
#   --every N             every N-th frame from the first (default 1)
#   --fps R               frames per second of the output (default 30)
#   --width W             width of the output in pixels, height in proportion (default: the
#                         window's)
#   --keys SCRIPT         keys and pointer moves, FRAME:ACTION entries separated by commas, each
#                         delivered at the start of that frame, in the order given:
#                           K      press and release key K      K+  press and hold K
#                           K-     release a held K             mouse=DX/DY  move the pointer
#                         K is one character other than a comma, or esc, space, comma, enter, tab,
#                         backspace, delete; DX, DY in window pixels, y downward.
#                         Example: --keys 1:3,2:5,10:w+,40:w-,10:mouse=0/-40
#   --keys @FILE          the same script read from FILE (a trailing newline is ignored), for
#                         scripts longer than a command line may be
#   --replay FILE         play the replay FILE (scripts/capture.sh keeps one of a live run): its
#                         keys, pointer, clock and timers, frame for frame; all its frames unless
#                         a frame option chooses; not with --keys
#   --digests FILE        also write "FRAME SHA256" of each recorded frame's raw pixels to FILE
#   --build-dir DIR       use the programs and library already built in DIR (no set-up, no build)
# Without frame options (--first, --last, --frame, --every): emberloom frames 1 to 4785, every 16th
# (the cloth burning through); plainloom frames 1 to 300; emberfield frames 1 to 600, every 2nd.
# A .png takes the last of them unless --frame is given.
#
# The program's clock (GLUT's elapsed time) advances 1000 / (fps x every) ms per frame, so the
# recording plays at the speed it would have had live at that rate, and frame-rate figures are
# constant. Its timers run on that clock, and it sees no keys, pointer motion or warps but the
# script's and its own. The clock is an int of milliseconds: the last frame must come before
# 2^31 ms.
#
# The output and the digests file replace earlier files of their names only once they are complete
# and checked. Any failure gives one line on stderr and status 2; a signal stops everything the
# script started, removes what it wrote, and ends it by that signal.
set -euo pipefail
repo=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/program_path.sh
. "$repo/scripts/program_path.sh"
# shellcheck source=scripts/preload_path.sh
. "$repo/scripts/preload_path.sh"
# shellcheck source=scripts/xvfb_display.sh
. "$repo/scripts/xvfb_display.sh"

fail() {
  echo "record.sh: $*" >&2
  exit 2
}

# folder_of PATH: PATH's folder, absolute (the caller's folder for a bare name).
folder_of() {
  CDPATH='' cd -- "$(dirname -- "$1")" 2>/dev/null && pwd
}

[ $# -ge 2 ] || fail "usage: scripts/record.sh PROGRAM OUTPUT.{mp4,gif,png} [options] (see the script's header)"
program="$1"
output="$2"
shift 2

unknown=$(program_path . "$program" 2>&1) || fail "$unknown"
case "$output" in
  *.mp4) format=mp4 ;;
  *.gif) format=gif ;;
  *.png) format=png ;;
  *) fail "output '$output' must end in .mp4, .gif or .png" ;;
esac
[ -d "$output" ] && fail "output '$output' is a folder"
outdir=$(folder_of "$output") || fail "no folder '$(dirname -- "$output")' for the output"
output="$outdir/$(basename -- "$output")"

# The frame, clock and width options go to recording_plan, which checks them as the page checks
# its own (tools/recorder/recording_plan.h); paths are the script's.
plan_options=()
width=""
keys=""
keys_file=""
digests=""
build_dir=""
replay=""
while [ $# -gt 0 ]; do
  option="$1"
  [ $# -ge 2 ] || fail "option $option needs a value"
  value="$2"
  shift 2
  case "$option" in
    --first | --last | --frame | --every | --fps | --width)
      plan_options+=("$option" "$value")
      [ "$option" != --width ] || width="$value" ;;
    --keys)
      if [[ "$value" == @* ]]; then
        keys_file="${value#@}"
        [ -f "$keys_file" ] || fail "no key script file '$keys_file'"
        keys_file="$(folder_of "$keys_file")/$(basename -- "$keys_file")"
        keys=""
      else
        keys="$value"
        keys_file=""
      fi ;;
    --replay)
      [ -f "$value" ] || fail "no replay file '$value'"
      replay="$(folder_of "$value")/$(basename -- "$value")" ;;
    --digests)
      [ -d "$value" ] && fail "digests file '$value' is a folder"
      digests_dir=$(folder_of "$value") || fail "no folder for the digests file '$value'"
      digests="$digests_dir/$(basename -- "$value")" ;;
    --build-dir)
      [ -d "$value" ] || fail "no build folder '$value'"
      build_dir=$(CDPATH='' cd -- "$value" && pwd) ;;
    *) fail "unknown option '$option'" ;;
  esac
done

if [ -z "$build_dir" ]; then
  "$repo/scripts/setup.sh"
  "$repo/scripts/build.sh" default recording_plan >/dev/null
fi
planner="${build_dir:-$repo/build/release}/tools/recorder/recording_plan"
[ -x "$planner" ] || fail "no recording planner $planner: build it first"
plan_options+=(--keys "$keys")
[ -z "$keys_file" ] || plan_options+=(--keys-file "$keys_file")
[ -z "$replay" ] || plan_options+=(--replay "$replay")
plan=$("$planner" "$program" --format "$format" "${plan_options[@]}" 2>&1) || fail "$plan"
read -r first last every frames fps ms_per_frame limit <<<"$plan"

if [ -z "$build_dir" ]; then
  "$repo/scripts/build.sh" default recorder replayer "$program" >/dev/null
  build_dir="$repo/build/release"
fi
program_file=$(program_path "$build_dir" "$program")
library="$build_dir/tools/recorder/librecorder.so"
[ -x "$program_file" ] || fail "no program $program_file: build it first"
[ -f "$library" ] || fail "no recorder library $library: build it first"
for tool in Xvfb ffmpeg ffprobe sha256sum; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

# Everything goes to temporary files; the output and digests replace earlier files only when
# complete. Every process started here is stopped on the way out, whatever the way.
work=""
partial="$outdir/.$(basename -- "$output").part$$"
partial_digests=""
[ -z "$digests" ] || partial_digests="$(dirname -- "$digests")/.$(basename -- "$digests").part$$"
started=()
# job COMMAND...: runs COMMAND where a signal's trap can stop it, and returns its status.
job() {
  "$@" &
  started+=("$!")
  wait "$!"
}
cleanup() {
  if [ ${#started[@]} -gt 0 ]; then
    kill "${started[@]}" 2>/dev/null || true
    wait "${started[@]}" 2>/dev/null || true
  fi
  [ -z "$work" ] || rm -rf "$work"
  rm -f "$partial" ${partial_digests:+"$partial_digests"}
}
# shellcheck source=scripts/cleanup_on_exit.sh
. "$repo/scripts/cleanup_on_exit.sh"
work=$(mktemp -d) || fail "cannot make a temporary folder"
library=$(preload_path "$library" "$work" 2>&1) || fail "$library"
if [ -n "$replay" ]; then
  # The replay's library comes first: it takes the program's inputs before the recorder would.
  player="$build_dir/tools/recorder/libreplayer.so"
  [ -f "$player" ] || fail "no replay library $player: build it first"
  player=$(preload_path "$player" "$work" 2>&1) || fail "$player"
  library="$player:$library"
fi

start_xvfb "$work" || fail "$xvfb_fault"

mkdir "$work/frames"
# The program's errors are kept in memory, through a pipe: when the temporary folder fills up, a
# file there could not hold the recorder's message that says so.
mkfifo "$work/program.err"
exec {errors}< <(tail -c 4096 <"$work/program.err")
started+=("$!")
DISPLAY=":$display" timeout -k 5 "$limit" env \
  LD_PRELOAD="$library" RECORDER_FOLDER="$work/frames" RECORDER_FIRST="$first" \
  RECORDER_LAST="$last" RECORDER_EVERY="$every" RECORDER_KEYS="$keys" \
  RECORDER_KEYS_FILE="$keys_file" RECORDER_MS_PER_FRAME="$ms_per_frame" \
  RECORDER_REPLAY="$replay" RECORDER_REPLAY_PROGRAM="$program" \
  "$program_file" >/dev/null 2>"$work/program.err" &
run_pid=$!
started+=("$run_pid")
status=0
wait "$run_pid" || status=$?
if [ "$status" -ne 0 ] || [ ! -f "$work/frames/frame_$(printf %08d "$last").rgb" ]; then
  reason=$(grep -a -m 1 '^recorder: ' <&"$errors" | sed 's/^recorder: //' || true)
  [ -n "$reason" ] || [ "$status" -ne 124 ] || reason="$program did not reach frame $last within $limit s"
  [ -n "$reason" ] || reason="$program ended (status $status) before frame $last"
  fail "$reason"
fi

read -r frame_width frame_height <"$work/frames/size"
scale="scale=${width:-$frame_width}:-1:flags=lanczos+accurate_rnd+bitexact"
[ "$format" != mp4 ] || scale="scale=${width:-$frame_width}:-2:flags=lanczos+accurate_rnd+bitexact"
case "$format" in
  mp4) encode=(-vf "vflip,$scale" -c:v libx264 -pix_fmt yuv420p -crf 18 -movflags +faststart -f mp4) ;;
  gif) encode=(-filter_complex "[0:v]vflip,$scale,split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle"
    -loop 0 -f gif) ;;
  png) encode=(-vf "vflip,$scale" -frames:v 1 -c:v png -f image2pipe) ;;
esac
ffmpeg -nostdin -v error -f rawvideo -pix_fmt rgb24 -video_size "${frame_width}x${frame_height}" \
  -framerate "$fps" -i - -fflags +bitexact -flags:v +bitexact "${encode[@]}" -y "$partial" \
  < <(cat "$work"/frames/frame_*.rgb) 2>"$work/ffmpeg.log" &
ffmpeg_pid=$!
started+=("$ffmpeg_pid")
status=0
wait "$ffmpeg_pid" || status=$?
[ "$status" -eq 0 ] || fail "ffmpeg could not write $output: $(tail -n 1 "$work/ffmpeg.log")"
# ffmpeg may end with status 0 after a failed write (a full disk): the file must read back whole.
job ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of csv=p=0 -i "$partial" >"$work/probe" 2>"$work/probe.err" || true
if [ -s "$work/probe.err" ] || [ "$(cat "$work/probe")" != "$frames" ]; then
  fail "could not write $output (is its disk full?): it does not read back whole"
fi

if [ -n "$digests" ]; then
  {
    # Rewritten in place, shorter: no further file is made there.
    job sha256sum -- "$work"/frames/frame_*.rgb >"$partial_digests" &&
      lines=$(sed -E 's/^([0-9a-f]+) .*frame_0*([0-9]+)\.rgb$/\2 \1/' "$partial_digests") &&
      printf '%s\n' "$lines" >"$partial_digests" &&
      [ "$(wc -l <"$partial_digests")" -eq "$frames" ]
  } 2>/dev/null || fail "could not write the digests file $digests (is its disk full?)"
  mv -f -- "$partial_digests" "$digests"
fi
mv -f -- "$partial" "$output"
