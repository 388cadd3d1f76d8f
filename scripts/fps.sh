#!/usr/bin/env bash
# Frame rates of the real programs under Xvfb and Mesa's software renderer, counted at the buffer
# swap by an LD_PRELOAD library, so the programs run unchanged:
#   scripts/fps.sh [--build-dir DIR] [--keys SCRIPT] [seconds] [program...]
#                                                       (default: 10 s, all three)
# Runs each program for that many whole seconds from its first frame and prints its frames per
# second, one figure per second, and their median. --build-dir DIR uses the programs and the swap
# counter already built in DIR (no build). --keys SCRIPT sets the scene up with record.sh's key
# script (tools/recorder/ preloaded as well, choosing no frame): its keys and pointer moves come
# at their frames, the program's timers run once a frame and its clock advances 1000 / 30 ms a
# frame, as in a recording.
# A program that ends before its time, or stops drawing, makes the run fail (status 1) with a line
# that says so; a bad argument gives status 2. A signal stops everything the script started,
# removes its files, and ends it by that signal.
set -euo pipefail
repo=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/program_path.sh
. "$repo/scripts/program_path.sh"
# shellcheck source=scripts/preload_path.sh
. "$repo/scripts/preload_path.sh"

usage() {
  echo "fps.sh: $* (usage: scripts/fps.sh [--build-dir DIR] [--keys SCRIPT] [seconds] [program...])" >&2
  exit 2
}
# A program that has drawn nothing this long after its start is taken as stuck.
readonly start_allowance=15

build_dir=""
if [ "${1:-}" = --build-dir ]; then
  [ $# -ge 2 ] || usage "--build-dir needs a folder"
  build_dir=$(CDPATH='' cd -- "$2" 2>/dev/null && pwd) || usage "no build folder '$2'"
  shift 2
fi
keys=""
if [ "${1:-}" = --keys ]; then
  [ $# -ge 2 ] || usage "--keys needs a key script"
  keys="$2"
  shift 2
fi
seconds="${1:-10}"
shift || true
[[ "$seconds" =~ ^[1-9][0-9]{0,3}$ ]] ||
  usage "seconds must be a whole number from 1 to 9999, not '$seconds'"
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("${all_programs[@]}")
for program in "${programs[@]}"; do
  unknown=$(program_path . "$program" 2>&1) || usage "$unknown"
done

if [ -z "$build_dir" ]; then
  "$repo/scripts/build.sh" default swap_counter recorder "${programs[@]}" >/dev/null
  build_dir="$repo/build/release"
fi
counter="$build_dir/bench/libswap_counter.so"
[ -f "$counter" ] || usage "no swap counter $counter: build it first"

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
  [ -z "$work" ] || rm -rf "$work"
}
# shellcheck source=scripts/cleanup_on_exit.sh
. "$repo/scripts/cleanup_on_exit.sh"
work=$(mktemp -d)
counter=$(preload_path "$counter" "$work" 2>&1) || usage "$counter"
preload="$counter"
if [ -n "$keys" ]; then
  recorder="$build_dir/tools/recorder/librecorder.so"
  [ -f "$recorder" ] || usage "no recorder library $recorder: build it first"
  recorder=$(preload_path "$recorder" "$work" 2>&1) || usage "$recorder"
  preload="$recorder $counter"
fi

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >/dev/null 2>"$work/xvfb.log" &
started+=("$!")
for _ in $(seq 400); do
  grep -q . "$work/display" 2>/dev/null && break
  sleep 0.05
done
display=$(head -n 1 "$work/display")
[ -n "$display" ] || { echo "fps.sh: Xvfb did not start: $(tail -n 1 "$work/xvfb.log")" >&2; exit 1; }

# describe STATUS: how a process with that wait status ended.
describe() {
  if [ "$1" -gt 128 ]; then
    echo "was killed by signal $(kill -l "$1") ($(($1 - 128)))"
  else
    echo "ended with status $1"
  fi
}

failed=0
for program in "${programs[@]}"; do
  path=$(program_path "$build_dir" "$program")
  out="$work/$program.frames"
  : >"$out"
  # With a key script, the recorder's last frame lies beyond any measurement.
  DISPLAY=":$display" LD_PRELOAD="$preload" SWAP_COUNTER_OUT="$out" \
    RECORDER_KEYS="$keys" RECORDER_FOLDER="$work" RECORDER_FIRST=10000000 \
    RECORDER_LAST=10000000 RECORDER_EVERY=1 RECORDER_MS_PER_FRAME=33.3333333 \
    setsid "$path" >/dev/null 2>"$work/$program.err" &
  pid=$!
  started+=("$pid")
  deadline=$((SECONDS + seconds + start_allowance))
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
    status=0
    wait "$pid" || status=$?
    ended=$(describe "$status")
  fi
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
