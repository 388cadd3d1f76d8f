#!/usr/bin/env bash
# Frame rates of the real programs under Xvfb and Mesa's software renderer, counted at the buffer
# swap by an LD_PRELOAD library, so the programs run unchanged:
#   scripts/fps.sh [--build-dir DIR] [--keys SCRIPT | --keys @FILE] [seconds] [program...]
#                                                       (default: 10 s, all three)
# Runs each program for that many whole seconds from its first frame and prints its frames per
# second, one figure per second, and their median. --build-dir DIR uses the programs and the swap
# counter already built in DIR (no build). --keys SCRIPT sets the scene up with record.sh's key
# script, or --keys @FILE with the script read from FILE, as record.sh reads it (tools/recorder/
# preloaded as well, choosing no frame): its keys and pointer moves come
# at their frames, the program's timers run once a frame and its clock advances 1000 / 30 ms a
# frame, as in a recording.
# A program that ends before its time, or stops drawing, makes the run fail (status 1) with a line
# that says so; a bad argument, an empty one too, gives status 2. A signal stops everything the
# script started, removes its files, and ends it by that signal; after SIGKILL, which no script
# can answer, a reaper does the same (run_folder.sh).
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

usage() {
  echo "fps.sh: $* (usage: scripts/fps.sh [--build-dir DIR] [--keys SCRIPT|@FILE] [seconds] [program...])" >&2
  exit 2
}
# A program that has drawn nothing this long after its start is taken as stuck.
readonly start_allowance=15

# shellcheck source=scripts/build_dir_option.sh
. "$repo/scripts/build_dir_option.sh"
keys=""
keys_file=""
keys_given=""
if [ "${1:-}" = --keys ]; then
  [ $# -ge 2 ] || usage "--keys needs a key script"
  keys_given=yes
  keys="$2"
  if [[ "$keys" == @* ]]; then
    keys_file="${keys#@}"
    keys=""
    [ -f "$keys_file" ] || usage "no key script file '$(shown "$keys_file")'"
    keys_file=$(readlink -f -- "$keys_file")
  fi
  shift 2
fi
seconds=10
if [ $# -gt 0 ]; then
  seconds="$1"
  shift
fi
[[ "$seconds" =~ ^[1-9][0-9]{0,3}$ ]] ||
  usage "seconds must be a whole number from 1 to 9999, not '$(shown "$seconds")'"
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("${all_programs[@]}")
for program in "${programs[@]}"; do
  unknown=$(program_path . "$program" 2>&1) || usage "$unknown"
done

if [ -z "$build_dir" ]; then
  "$repo/scripts/build.sh" default swap_counter recorder recording_plan "${programs[@]}" >/dev/null
  build_dir="$repo/build/release"
fi
counter="$build_dir/bench/libswap_counter.so"
[ -f "$counter" ] || usage "no swap counter $counter: build it first"
# With a key script, the recorder's frames and clock are those of a recording at its default rate
# whose one frame lies beyond any measurement (9999 s at 1000 frames a second); the key script is
# checked as record.sh checks it, before any program starts.
declare -A recorder_settings
if [ -n "$keys_given" ]; then
  planner="$build_dir/tools/recorder/recording_plan"
  [ -x "$planner" ] || usage "no recording planner $planner: build it first"
  script=(--keys "$keys")
  [ -z "$keys_file" ] || script=(--keys-file "$keys_file")
  for program in "${programs[@]}"; do
    plan=$("$planner" frames "$program" --frame 10000000 "${script[@]}" 2>&1) ||
      { echo "fps.sh: $plan" >&2; exit 2; }
    read -r first last every _ _ ms_per_frame _ <<<"$plan"
    recorder_settings[$program]="RECORDER_FIRST=$first RECORDER_LAST=$last RECORDER_EVERY=$every"
    recorder_settings[$program]+=" RECORDER_MS_PER_FRAME=$ms_per_frame"
  done
fi

work=""
started=()
# shellcheck disable=SC2317  # called by the traps
cleanup() {
  if [ ${#started[@]} -gt 0 ]; then
    # Each program leads a process group of its own: whatever it started goes too.
    for pid in "${started[@]}"; do
      kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
      kill -CONT -- "-$pid" 2>/dev/null || true
    done
    wait "${started[@]}" 2>/dev/null || true
  fi
  close_run_folder
}
# shellcheck source=scripts/cleanup_on_exit.sh
. "$repo/scripts/cleanup_on_exit.sh"
open_run_folder fps.sh || usage "$run_folder_fault"
work="$run_folder"
counter=$(preload_path "$counter" "$work" 2>&1) || usage "$counter"
preload="$counter"
if [ -n "$keys_given" ]; then
  recorder="$build_dir/tools/recorder/librecorder.so"
  [ -f "$recorder" ] || usage "no recorder library $recorder: build it first"
  recorder=$(preload_path "$recorder" "$work" 2>&1) || usage "$recorder"
  preload="$recorder $counter"
fi

start_xvfb "$work" || { echo "fps.sh: $xvfb_fault" >&2; exit 1; }

# describe STATUS: how a process with that wait status ended.
describe() {
  if [ "$1" -gt 128 ]; then
    echo "was killed by signal $(kill -l "$1") ($(($1 - 128)))"
  else
    echo "ended with status $1"
  fi
}

# measure: waits until the program $pid has drawn for $seconds whole seconds, or ended, or drawn
# nothing within the allowance, and stops it; sets `ended` to how it ended by itself, if it did.
measure() {
  local deadline=$((SECONDS + seconds + start_allowance)) status=0
  while kill -0 "$pid" 2>/dev/null && [ "$(wc -l <"$out")" -lt "$seconds" ] &&
    [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
  done
  ended=""
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    kill -CONT -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  else
    wait "$pid" || status=$?
    ended=$(describe "$status")
  fi
}

failed=0
for program in "${programs[@]}"; do
  path=$(program_path "$build_dir" "$program")
  out="$work/$program.frames"
  : >"$out"
  # Everything is set before setsid, which loads the preloaded libraries too. The recorder's
  # settings are split into words on purpose.
  # shellcheck disable=SC2086
  env DISPLAY=":$display" LD_PRELOAD="$preload" SWAP_COUNTER_OUT="$out" RECORDER_KEYS="$keys" \
    RECORDER_KEYS_FILE="$keys_file" RECORDER_FOLDER="$work" ${recorder_settings[$program]:-} setsid "$path" \
    >/dev/null 2>"$work/$program.err" &
  pid=$!
  started+=("$pid")
  # Bash tells of a job that a signal ended on its own stderr: the line below says it instead.
  measure 2>/dev/null
  measured=$(head -n "$seconds" "$out")
  figures=$(echo "$measured" | paste -sd " ")
  drawn=$(echo "$measured" | grep -c "^[1-9]" || true)
  if [ -n "$ended" ] || [ "$drawn" -lt "$seconds" ]; then
    reason="drew frames in $drawn of $seconds seconds"
    [ -z "$ended" ] || reason="$ended before its time; $reason"
    echo "fps.sh: $program FAILED: $reason  (per second: ${figures:-none})" >&2
    failed=1
    continue
  fi
  median=$(echo "$measured" | LC_ALL=C sort -n |
    LC_ALL=C awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  echo "$program: median $median fps  (per second: $figures)"
done
exit "$failed"
