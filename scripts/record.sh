#!/usr/bin/env bash
# Records a program frame by frame, the same pixels on every run whatever the machine's speed:
#   scripts/record.sh PROGRAM OUTPUT [options]
# PROGRAM is emberloom, plainloom or emberfield, run unchanged on a private Xvfb server with the
# recorder library (tools/recorder/) preloaded; OUTPUT ends in .mp4, .gif or .png (one frame), or
# .obj: the triangles the program draws at one frame as an OBJ model, with its .mtl beside it (for
# the cloth programs, the cloth in its own coordinates; a frame with none gives an empty model).
# Frame k of the recording is the program's k-th drawn frame, whatever the machine's speed.
# Paths are taken from the caller's folder. The whole command line is checked before the program
# starts (without --build-dir, once the set-up and build are done).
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
#                         (not OUTPUT, nor the key script's file)
#   --build-dir DIR       use the programs and library already built in DIR (no set-up, no build)
# Without frame options (--first, --last, --frame, --every): the program's own recording, as
# programs.json gives it ("recording"; for emberloom, the cloth burning through).
# A .png takes the last of them unless --frame is given.
#
# The program's clock (GLUT's elapsed time) advances 1000 / (fps x every) ms per frame, so the
# recording plays at the speed it would have had live at that rate, and frame-rate figures are
# constant. Its timers run on that clock, and it sees no keys, pointer motion or warps but the
# script's and its own. The clock is an int of milliseconds: the last frame must come before
# 2^31 ms.
#
# The output and the digests file replace earlier files of their names only once they are complete
# and checked; a symbolic link is written through, to its target, and a device, FIFO or socket is
# refused. Their folders must be writable before the program starts. Frames stream from the
# program to ffmpeg (and sha256sum), so the temporary folder holds no frame whatever the frames
# chosen. Any failure gives one line on stderr and status 2; a signal stops everything the script
# started, removes what it wrote, and ends it by that signal; after SIGKILL, which no script can
# answer, a reaper does the same (run_folder.sh).
set -euo pipefail
repo=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/program_path.sh
. "$repo/scripts/program_path.sh"
# shellcheck source=scripts/preload_path.sh
. "$repo/scripts/preload_path.sh"
# shellcheck source=scripts/xvfb_display.sh
. "$repo/scripts/xvfb_display.sh"
# shellcheck source=scripts/shown_value.sh
. "$repo/scripts/shown_value.sh"
# shellcheck source=scripts/run_folder.sh
. "$repo/scripts/run_folder.sh"

fail() {
  echo "record.sh: $*" >&2
  exit 2
}

# The command line is recording_plan's to read (tools/recorder/record_command.h): in the caller's
# folder, it checks the program, the output's format, every option and path, and gives back the
# paths absolute and the frames chosen, as NAME=VALUE fields ended by NULs, read here as data and
# never run. The planner is the one of the build that runs the program: without --build-dir,
# build/release's, set up and built first; with it, that folder's, found by the one scan below of
# the options' pairs (the planner reads them all again and checks them).
build_dir=""
build_dir_given=""
for ((i = 3; i < $#; i += 2)); do
  next=$((i + 1))
  [ "${!i}" != --build-dir ] || { build_dir="${!next}" && build_dir_given=yes; }
done
if [ -z "$build_dir_given" ]; then
  "$repo/scripts/setup.sh"
  "$repo/scripts/build.sh" default recording_plan >/dev/null
  build_dir="$repo/build/release"
fi
planner="$build_dir/tools/recorder/recording_plan"
if [ ! -x "$planner" ]; then
  [ -d "$build_dir" ] || fail "no build folder '$(shown "$build_dir")'"
  fail "no recording planner $(CDPATH='' cd -- "$build_dir" && pwd)/tools/recorder/recording_plan: build it first"
fi
declare -A plan=()
while IFS= read -r -d '' field; do
  plan[${field%%=*}]="${field#*=}"
done < <("$planner" record "$@")
wait "$!" || fail "${plan[fault]:-the recording planner $planner failed}"
program="${plan[program]}"
format="${plan[format]}"
output="${plan[output]}"
outdir=$(dirname -- "$output")
mtl="${plan[material_library]}"
digests="${plan[digests]}"
keys="${plan[keys]}"
keys_file="${plan[keys_file]}"
replay="${plan[replay]}"
width="${plan[width]}"
first="${plan[first]}"
last="${plan[last]}"
every="${plan[every]}"
frames="${plan[frames]}"
fps="${plan[fps]}"
ms_per_frame="${plan[ms_per_frame]}"
limit="${plan[time_limit]}"

if [ -z "$build_dir_given" ]; then
  "$repo/scripts/build.sh" default recorder model_recorder replayer "$program" >/dev/null
else
  build_dir="${plan[build_dir]}"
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
  close_run_folder
  rm -f "$partial" ${partial_digests:+"$partial_digests"}
}
# shellcheck source=scripts/cleanup_on_exit.sh
. "$repo/scripts/cleanup_on_exit.sh"
open_run_folder record.sh "$partial" ${partial_digests:+"$partial_digests"} || fail "$run_folder_fault"
work="$run_folder"
library=$(preload_path "$library" "$work" 2>&1) || fail "$library"
model=""
if [ "$format" = obj ]; then
  model_library="$build_dir/tools/recorder/libmodel_recorder.so"
  [ -f "$model_library" ] || fail "no model recorder library $model_library: build it first"
  model_library=$(preload_path "$model_library" "$work" 2>&1) || fail "$model_library"
  library="$library:$model_library"
  mkdir "$work/model"
  model="$work/model/$(basename -- "$output")"
fi
if [ -n "$replay" ]; then
  # The replay's library comes first: it takes the program's inputs before the recorder would.
  player="$build_dir/tools/recorder/libreplayer.so"
  [ -f "$player" ] || fail "no replay library $player: build it first"
  player=$(preload_path "$player" "$work" 2>&1) || fail "$player"
  library="$player:$library"
fi

start_xvfb "$work" || fail "$xvfb_fault"

# The frames stream through a FIFO (frame_capture.h) to ffmpeg, and a frame at a time to sha256sum
# for the digests.
mkfifo "$work/frames" "$work/digested"
# digest_frames BYTES: "FRAME SHA256" of each chosen frame of BYTES bytes on stdin.
digest_frames() {
  local i sum
  for ((i = 0; i < frames; i++)); do
    sum=$(head -c "$1" | sha256sum) || return 1
    printf '%s %s\n' "$((first + i * every))" "${sum%% *}" || return 1
  done
}
# encoder_fault: ffmpeg's last line, which names the output's path (control characters and all)
# as given, on one line.
encoder_fault() {
  echo "ffmpeg could not write '$(shown "$output")': $(tail -n 1 "$work/ffmpeg.log" |
    LC_ALL=C tr '\001-\037\177' ' ')" >"$work/encoder.fault"
}
# encode: once the program has opened the stream, encodes it into $partial, and digests it into
# $partial_digests when asked; fails as its first failing part does.
encode() {
  local frame_width frame_height scale encode status=0
  exec <"$work/frames"
  read -r frame_width frame_height <"$work/size" 2>/dev/null || return 0
  scale="scale=${width:-$frame_width}:-1:flags=lanczos+accurate_rnd+bitexact"
  [ "$format" != mp4 ] || scale="scale=${width:-$frame_width}:-2:flags=lanczos+accurate_rnd+bitexact"
  case "$format" in
    mp4) encode=(-vf "vflip,$scale" -c:v libx264 -pix_fmt yuv420p -crf 18 -movflags +faststart -f mp4) ;;
    gif) encode=(-filter_complex "[0:v]vflip,$scale,split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle"
      -loop 0 -f gif) ;;
    png) encode=(-vf "vflip,$scale" -frames:v 1 -c:v png -f image2pipe) ;;
  esac
  local ffmpeg=(ffmpeg -nostdin -v error -f rawvideo -pix_fmt rgb24
    -video_size "${frame_width}x${frame_height}" -framerate "$fps" -i - -fflags +bitexact
    -flags:v +bitexact)
  if [ "$format" = obj ]; then
    # A model takes no pixels: its frame is read through, for the digests alone.
    ffmpeg=(dd of=/dev/null status=none)
  else
    ffmpeg+=("${encode[@]}" -y "$partial")
  fi
  if [ -z "$digests" ]; then
    "${ffmpeg[@]}" 2>"$work/ffmpeg.log" || encoder_fault
    return
  fi
  digest_frames "$((frame_width * frame_height * 3))" <"$work/digested" >"$partial_digests" 2>/dev/null &
  local digester=$!
  tee "$work/digested" | "${ffmpeg[@]}" 2>"$work/ffmpeg.log" || encoder_fault
  wait "$digester" || status=$?
  if [ "$status" -ne 0 ] || [ "$(wc -l <"$partial_digests")" -ne "$frames" ]; then
    echo "could not write the digests file '$(shown "$digests")' (is its disk full?)" \
      >"$work/digests.fault"
  fi
}
encode &
encoder_pid=$!
started+=("$encoder_pid")

# The program's errors are kept in memory, through a pipe: when the temporary folder fills up, a
# file there could not hold the recorder's message that says so.
mkfifo "$work/program.err"
exec {errors}< <(tail -c 4096 <"$work/program.err")
started+=("$!")
# The recorder's settings go through the environment; the program is started from this folder.
DISPLAY=":$display" timeout -k 5 "$limit" env \
  LD_PRELOAD="$library" RECORDER_FOLDER="$work" RECORDER_FIRST="$first" \
  RECORDER_LAST="$last" RECORDER_EVERY="$every" RECORDER_KEYS="$keys" \
  RECORDER_KEYS_FILE="$keys_file" RECORDER_MS_PER_FRAME="$ms_per_frame" \
  RECORDER_MODEL="$model" RECORDER_MODEL_FRAME="$last" \
  RECORDER_REPLAY="$replay" RECORDER_REPLAY_PROGRAM="$program" \
  "$program_file" >/dev/null 2>"$work/program.err" &
run_pid=$!
started+=("$run_pid")
status=0
wait "$run_pid" || status=$?
# A program that never opened the stream leaves the encoder waiting for it: a writer that comes
# and goes lets it see the end.
exec {poke}<>"$work/frames"
exec {poke}>&-
wait "$encoder_pid" 2>/dev/null || true
# The first fault says why: a full output or digests folder stops the program too.
for fault in "$work/digests.fault" "$work/encoder.fault"; do
  [ ! -s "$fault" ] || fail "$(head -n 1 "$fault")"
done
if [ "$status" -ne 0 ] || [ ! -e "$work/done" ]; then
  reason=$(grep -a -m 1 '^recorder: ' <&"$errors" | sed 's/^recorder: //' || true)
  [ -n "$reason" ] || [ "$status" -ne 124 ] || reason="$program did not reach frame $last within $limit s"
  [ -n "$reason" ] || reason="$program ended (status $status) before frame $last"
  fail "$reason"
fi

if [ "$format" = obj ]; then
  # The model and its material library, the library first: the model names it.
  [ -f "$model" ] || fail "no model was written for frame $last"
  [ -z "$digests" ] || mv -f -- "$partial_digests" "$digests"
  [ ! -f "${model%.obj}.mtl" ] || mv -f -- "${model%.obj}.mtl" "$mtl"
  mv -f -- "$model" "$output"
  grep -q '^f ' "$output" ||
    echo "record.sh: $program draws no triangle at frame $last: '$(shown "$output")' is an empty model" >&2
  exit 0
fi
# ffmpeg may end with status 0 after a failed write (a full disk): the file must read back whole.
job ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of csv=p=0 -i "$partial" >"$work/probe" 2>"$work/probe.err" || true
if [ -s "$work/probe.err" ] || [ "$(cat "$work/probe")" != "$frames" ]; then
  fail "could not write '$(shown "$output")' (is its disk full?): it does not read back whole"
fi

[ -z "$digests" ] || mv -f -- "$partial_digests" "$digests"
mv -f -- "$partial" "$output"
