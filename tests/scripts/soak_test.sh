#!/usr/bin/env bash
# scripts/soak.sh and its driver against the built programs: a short soak from a build folder with
# a space in its path passes; bad arguments give one line and status 2, empty ones too; a signal,
# SIGKILL too, stops the script, its drivers, their X servers and programs.
#   soak_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir="$1"
build_dir="$2"
soak="$source_dir/scripts/soak.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/script_checks.sh
. "$source_dir/tests/scripts/script_checks.sh"

mkdir "$work/with space"
ln -s "$build_dir" "$work/with space/build"
passes() {
  "$soak" --build-dir "$work/with space/build" 0.05 plainloom >"$work/out" &&
    grep -qx "plainloom: passed" "$work/out"
}
check "three seconds of plainloom from a build folder with a space in its path" passes

while IFS='|' read -r environment arguments; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  check "usage error: ${environment:+$environment }soak.sh $arguments" \
    fails_with_one_line 2 env $environment "$soak" --build-dir "$build_dir" $arguments
done <<'CASES'
|abc
|0.01
|inf
|1e10
|0
|-5
|20000
|1 firefield
SOAK_SEED=abc|1
SOAK_SEED=-1|1
SOAK_SEED=4294967296|1
SOAK_PRESET=fast|1
CASES

# Empty values are bad values, never the defaults.
check "usage error: empty minutes" fails_with_one_line 2 "$soak" --build-dir "$build_dir" ""
check "usage error: an empty SOAK_SEED" \
  fails_with_one_line 2 env SOAK_SEED= "$soak" --build-dir "$build_dir" 1 plainloom
check "usage error: an empty SOAK_PRESET" \
  fails_with_one_line 2 env SOAK_PRESET= "$soak" 1 plainloom

# Too short a run to count a whole second of frames is refused with the shortest one it takes.
names_the_shortest() {
  fails_with_one_line 2 "$soak" --build-dir "$build_dir" 0.01 plainloom &&
    grep -q "from 0.05 (3 s" "$work/stderr"
}
check "soak.sh 0.01 is refused with the shortest run it takes" names_the_shortest

driver="$build_dir/bench/soak_driver"
while read -r arguments; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  check "usage error: soak_driver $arguments" \
    fails_with_one_line 2 "$driver" "$build_dir/apps/loom/plainloom" $arguments
done <<'CASES'
abc
0.01
inf
1e10
1 --seed abc
1 --seed 4294967296
CASES

while read -r signal to; do
  check "SIG$signal to the $to stops it at once, leaving nothing" \
    stops_on "$signal" "$to" program "$soak" --build-dir "$build_dir" 10 plainloom
done <<'CASES'
TERM script
INT group
KILL script
CASES

[ "$failures" -eq 0 ]
