#!/usr/bin/env bash
# scripts/record.sh against the built programs: two recordings with the same frames and key script
# must be the same pixels frame for frame, the key script must reach the program, and bad options
# or a run that ends early must fail with one line and leave no file behind.
#   record_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir="$1"
build_dir="$2"
record="$source_dir/scripts/record.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {
  local what="$1"
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# record NAME PROGRAM OUTPUT-EXTENSION [options]: records into $work/NAME.* with digests.
record() {
  local name="$1" program="$2" extension="$3"
  shift 3
  "$record" "$program" "$work/$name.$extension" --build-dir "$build_dir" \
    --digests "$work/$name.digests" "$@" 2>"$work/$name.err"
}

# same_twice PROGRAM EXTENSION FRAMES [options]: two runs, identical digests for every frame.
same_twice() {
  local program="$1" extension="$2" frames="$3"
  shift 3
  record "$program-a" "$program" "$extension" "$@" &&
    record "$program-b" "$program" "$extension" "$@" &&
    [ -s "$work/$program-a.$extension" ] &&
    [ "$(wc -l <"$work/$program-a.digests")" -eq "$frames" ] &&
    cmp -s "$work/$program-a.digests" "$work/$program-b.digests"
}

check "emberloom twice, same frames" same_twice emberloom gif 40 --first 1 --last 40 \
  --width 100 --keys 5:s,12:w,20:S
check "plainloom twice, same frames" same_twice plainloom mp4 20 --first 2 --last 40 --every 2 \
  --keys 3:2,9:s
field_keys="1:3,2:w+,3:mouse=15/-10,4:mouse=-40/25,9:mouse=7/7,15:w-,16:d+,25:d-"
check "emberfield with pointer moves and held keys twice, same frames" \
  same_twice emberfield mp4 30 --first 1 --last 30 --width 320 --keys "$field_keys"

# The scripted run must differ from an unscripted one from the frame after the first keys on.
check "emberfield's key script reaches the program" eval '
  record field-plain emberfield png --frame 30 &&
  [ "$(tail -n 1 "$work/field-plain.digests")" != "$(tail -n 1 "$work/emberfield-a.digests")" ]'

# fails_cleanly NAME PROGRAM OUTPUT [arguments]: non-zero status, one line on stderr, nothing left in the
# output's folder.
fails_cleanly() {
  local name="$1" program="$2" output="$3"
  shift 3
  mkdir "$work/$name"
  local status=0
  "$record" "$program" "$work/$name/$output" --build-dir "$build_dir" "$@" \
    >/dev/null 2>"$work/$name.err" || status=$?
  [ "$status" -ne 0 ] && [ "$(wc -l <"$work/$name.err")" -eq 1 ] &&
    [ -z "$(ls -A "$work/$name")" ] || {
    echo "  status $status, stderr: $(cat "$work/$name.err"), left: $(ls -A "$work/$name")"
    return 1
  }
}

while IFS='|' read -r name program output arguments; do
  # shellcheck disable=SC2086
  check "fails cleanly: $name" fails_cleanly "$name" "$program" "$output" $arguments
done <<'CASES'
unknown-program|firefield|out.mp4|
unknown-format|emberloom|out.avi|
unknown-option|emberloom|out.mp4|--speed 2
zero-every|emberloom|out.mp4|--every 0
text-frame|emberloom|out.mp4|--first one
last-before-first|emberloom|out.mp4|--first 20 --last 10
png-of-many-frames|emberloom|out.png|--first 1 --last 3
odd-mp4-width|emberloom|out.mp4|--width 101
zero-fps|emberloom|out.gif|--fps 0
missing-value|emberloom|out.gif|--keys
bad-key-script|emberloom|out.mp4|--last 5 --keys 3:nokey
frame-zero-in-script|emberloom|out.mp4|--last 5 --keys 0:s
ends-before-last-frame|plainloom|out.mp4|--last 30 --keys 10:esc
CASES

# A failed run keeps an earlier file of the same name as it was.
check "a failed run leaves an existing output alone" eval '
  echo earlier >"$work/kept.mp4" &&
  ! "$record" plainloom "$work/kept.mp4" --build-dir "$build_dir" --last 5 --keys 2:esc 2>/dev/null &&
  [ "$(cat "$work/kept.mp4")" = earlier ]'

[ "$failures" -eq 0 ]
