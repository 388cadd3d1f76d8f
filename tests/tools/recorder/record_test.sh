#!/usr/bin/env bash
# scripts/record.sh against the built programs: two recordings with the same frames and key script
# must be the same pixels frame for frame, the key script must reach the program, and bad options
# or a run that ends early must fail with one line and leave no file behind. Paths are the
# caller's, under a locale of any kind; a signal stops the recording and everything it started,
# SIGKILL too. Outputs are written through links and never replace a device, FIFO or another
# role's file; messages name hostile values shortened and escaped.
#   record_test.sh SOURCE_DIR BUILD_DIR
# shellcheck disable=SC2016  # the checks in single quotes are expanded by eval
set -uo pipefail
source_dir="$1"
build_dir="$2"
record="$source_dir/scripts/record.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/script_checks.sh
. "$source_dir/tests/scripts/script_checks.sh"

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

# same_frames NAME NAME...: the recordings' digests are equal.
same_frames() {
  local first="$1"
  shift
  for name in "$@"; do
    cmp "$work/$first.digests" "$work/$name.digests" || return 1
  done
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

# The program's own recording, by default every 2nd frame: its last frame on that clock.
check "emberfield's default .png is frame 600 with every 2nd frame recorded" eval '
  record field-default emberfield png && record field-600 emberfield png --frame 600 --every 2 &&
  same_frames field-default field-600'

# Relative paths are the caller's, also for a build folder with a space in its path (which
# LD_PRELOAD cannot take as it stands) and an output that reads like an option. Two taps of the
# springs key, and 100000 of them from a file longer than a command line may be, leave the view as
# it was.
mkdir -p "$work/caller" "$work/with space"
ln -s "$build_dir" "$work/with space/build"
printf '1:s,1:s\n' >"$work/caller/keys"
yes 1:s | head -n 100000 | paste -sd , >"$work/long.keys"
check "relative paths from the caller's folder, a build path with a space, an output named -x.png" eval '
  record plain plainloom png --frame 3 &&
  (cd "$work/caller" && "$record" plainloom -x.png --frame 3 --build-dir "../with space/build" \
    --keys @keys --digests -x.digests) && [ -s "$work/caller/-x.png" ] &&
  cp "$work/caller/-x.digests" "$work/caller.digests" && same_frames plain caller'
check "a key script of 100000 entries from a file" eval '
  record long plainloom png --frame 3 --keys "@$work/long.keys" && same_frames plain long'

# Under a comma-decimal locale (built here if the machine has none), in which the clock's step
# written by its rules would be 33,3333333.
locale_ready() {
  mkdir -p "$work/locale" &&
    localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null &&
    [ "$(LOCPATH="$work/locale" LC_ALL=de_DE.UTF-8 awk 'BEGIN { printf "%.1f", 0.5 }')" = "0,5" ]
}
check "a recording under LC_ALL=de_DE.UTF-8" eval '
  locale_ready && env LOCPATH="$work/locale" LC_ALL=de_DE.UTF-8 "$record" plainloom \
    "$work/german.png" --frame 3 --build-dir "$build_dir" --digests "$work/german.digests" &&
  same_frames plain german'

# A clock of 1000 s a frame still fits GLUT's int for a few frames.
check "--fps 0.001 records" record slow plainloom png --frame 3 --fps 0.001

# fails_cleanly NAME PROGRAM OUTPUT [arguments]: status 2, one line on stderr, nothing left in the
# output's folder.
fails_cleanly() {
  local name="$1" program="$2" output="$3"
  shift 3
  mkdir "$work/$name"
  fails_with_one_line 2 "$record" "$program" "$work/$name/$output" --build-dir "$build_dir" "$@" ||
    return 1
  if [ -n "$(ls -A "$work/$name")" ]; then
    echo "  left: $(ls -A "$work/$name")"
    return 1
  fi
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
clock-past-glut-int|emberloom|out.gif|--fps 0.002 --last 4785
missing-value|emberloom|out.gif|--keys
missing-key-file|emberloom|out.gif|--keys @no-such-file
empty-key-file-name|emberloom|out.gif|--keys @
bad-key-script|emberloom|out.mp4|--last 5 --keys 3:nokey
frame-zero-in-script|emberloom|out.mp4|--last 5 --keys 0:s
ends-before-last-frame|plainloom|out.mp4|--last 30 --keys 10:esc
CASES

# Empty values are bad values, never the defaults.
while read -r option; do
  check "fails cleanly: empty $option" fails_cleanly "empty$option" plainloom out.png --frame 3 \
    "$option" ""
done <<'CASES'
--keys
--digests
--last
--width
--build-dir
CASES

# A device, FIFO or socket is never replaced by a file; a FIFO stands in for a device here.
refuses_fifo() {
  mkdir "$work/$1" && mkfifo "$work/$1/$2" &&
    fails_with_one_line 2 "$record" plainloom "$work/$1/out.png" --build-dir "$build_dir" \
      --frame 3 --digests "$work/$1/out.digests" &&
    [ -p "$work/$1/$2" ] && [ "$(ls -A "$work/$1")" = "$2" ] &&
    grep -q "is a device, FIFO or socket" "$work/stderr"
}
check "a FIFO as the output is refused and left as it is" refuses_fifo fifo-output out.png
check "a FIFO as the digests file is refused and left as it is" refuses_fifo fifo-digests out.digests

# A symbolic link is written through, to its target, and stays a link.
writes_through() {
  mkdir -p "$work/links/target" &&
    ln -s target/shot.png "$work/links/shot.png" && ln -s target/shot.digests "$work/links/d" &&
    "$record" plainloom "$work/links/shot.png" --build-dir "$build_dir" --frame 3 \
      --digests "$work/links/d" 2>"$work/stderr" &&
    [ -L "$work/links/shot.png" ] && [ -L "$work/links/d" ] &&
    [ -s "$work/links/target/shot.png" ] && cmp -s "$work/links/d" "$work/plain.digests"
}
check "an output and a digests file that are links are written through" writes_through

# One file in two roles, under one name or two: refused before the run, the earlier file kept.
mkdir "$work/twice"
echo earlier >"$work/twice/a.png"
ln -s a.png "$work/twice/alias.png"
echo 1:s >"$work/twice/keys"
while read -r output arguments; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  check "refused before the run: $output $arguments" eval '
    fails_with_one_line 2 "$record" plainloom "$work/twice/$output" --build-dir "$build_dir" \
      --frame 3 '"$arguments"' &&
    [ "$(cat "$work/twice/a.png")" = earlier ] && [ "$(cat "$work/twice/keys")" = 1:s ] &&
    [ "$(ls -A "$work/twice" | wc -l)" -eq 3 ]'
done <<'CASES'
a.png --digests "$work/twice/a.png"
a.png --digests "$work/twice/alias.png"
a.png --keys "@$work/twice/a.png"
b.png --keys "@$work/twice/keys" --digests "$work/twice/keys"
a.png --keys "@$work/twice/alias.png"
CASES

# A hostile value comes back on one line, escaped, at most 80 characters of it.
printf '1:s,2:\033[2J%s\n3:s' "$(head -c 10000000 /dev/zero | tr '\0' x)" >"$work/hostile.keys"
names_it_briefly() {
  fails_cleanly hostile plainloom out.png --frame 3 --keys "@$work/hostile.keys" &&
    grep -q "key script entry '2:\\\\x1b\[2Jxxx*\.\.\.'" "$work/stderr" &&
    [ "$(wc -c <"$work/stderr")" -lt 200 ]
}
check "a 10 MB key script entry with an escape sequence is named escaped, in 80 characters" \
  names_it_briefly

check "a missing temporary folder (TMPDIR) gives one line" eval '
  TMPDIR="$work/no-such-folder" fails_with_one_line 2 "$record" plainloom "$work/t.png" \
    --build-dir "$build_dir" --frame 3'

# A killed run's folder is removed by the next run; a live run's (its lock held) is not.
mkdir -p "$work/runs/record.sh.dead01" "$work/runs/record.sh.live01"
touch "$work/runs/record.sh.dead01/.lock" "$work/runs/record.sh.live01/.lock"
clears_dead_runs() {
  TMPDIR="$work/runs" "$record" plainloom "$work/runs.png" --build-dir "$build_dir" --frame 3 \
    2>"$work/stderr" && [ ! -e "$work/runs/record.sh.dead01" ] &&
    [ "$(ls -A "$work/runs")" = record.sh.live01 ]
}
exec {held}>"$work/runs/record.sh.live01/.lock"
flock -n "$held"
check "a killed run's temporary folder goes at the next run, a live one's stays" clears_dead_runs
exec {held}>&-

# A failed run keeps an earlier file of the same name as it was.
check "a failed run leaves an existing output alone" eval '
  echo earlier >"$work/kept.mp4" &&
  ! "$record" plainloom "$work/kept.mp4" --build-dir "$build_dir" --last 5 --keys 2:esc 2>/dev/null &&
  [ "$(cat "$work/kept.mp4")" = earlier ]'

# While the program runs, and while ffmpeg encodes (a thousand frames, scaled up to take a while).
while read -r signal to while frames; do
  check "SIG$signal to the $to while $while runs stops the recording at once, leaving nothing" \
    stops_on "$signal" "$to" "$while" "$record" plainloom "$work/stopped.mp4" \
    --build-dir "$build_dir" --last "$frames" --width 1000
done <<'CASES'
TERM script program 100000
INT group program 100000
TERM script ffmpeg 1000
INT group ffmpeg 1000
KILL script program 100000
KILL script ffmpeg 1000
CASES
check "no output from a stopped recording" [ ! -e "$work/stopped.mp4" ]

[ "$failures" -eq 0 ]
