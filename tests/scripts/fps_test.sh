#!/usr/bin/env bash
# scripts/fps.sh against the built programs: figures from a build folder with a space in its path;
# a program that dies, ends early or stops drawing makes it fail with one line; bad arguments give
# one line and status 2, empty ones too; a key script comes from a file as record.sh's does; a
# signal, SIGKILL too, stops it and everything it started.
#   fps_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir="$1"
build_dir="$2"
fps="$source_dir/scripts/fps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/script_checks.sh
. "$source_dir/tests/scripts/script_checks.sh"

mkdir "$work/with space"
ln -s "$build_dir" "$work/with space/build"
measures() {
  "$fps" --build-dir "$work/with space/build" 2 plainloom >"$work/out" &&
    grep -Eq "^plainloom: median [1-9][0-9]* fps  \(per second: [0-9]+ [0-9]+\)$" "$work/out"
}
check "two seconds of plainloom from a build folder with a space in its path" measures

# stand_in NAME BODY: a build folder NAME whose plainloom is a script running BODY, in which
# $real is the real plainloom.
stand_in() {
  mkdir -p "$work/$1/apps/loom" "$work/$1/bench"
  ln -s "$build_dir/bench/libswap_counter.so" "$work/$1/bench/"
  ln -s "$build_dir/tools" "$work/$1/tools"
  printf '#!/usr/bin/env bash\nreal=%q\n%s\n' "$build_dir/apps/loom/plainloom" "$2" \
    >"$work/$1/apps/loom/plainloom"
  chmod +x "$work/$1/apps/loom/plainloom"
}
while IFS='|' read -r name body; do
  stand_in "$name" "$body"
  check "fails on a program that $name" fails_with_one_line 1 "$fps" --build-dir "$work/$name" 3 plainloom
done <<'CASES'
aborts|"$real" & sleep 1.5; kill -ABRT $!; wait $!
ends with status 139|"$real" & sleep 1.5; kill -SEGV $!; wait $!
segfaults|"$real" & sleep 1.5; kill -KILL $!; wait $!; ulimit -c 0; kill -SEGV $$
ends early with status 0|"$real" & sleep 1.5; kill $!; wait $!; exit 0
hangs after drawing|"$real" & sleep 1.5; kill -STOP $!; wait $!
never draws|exec sleep 600
CASES

while read -r arguments; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  check "usage error: $arguments" fails_with_one_line 2 "$fps" --build-dir "$build_dir" $arguments
done <<'CASES'
0
-5
abc
1.5
2 firefield
--keys 1:zz 2 plainloom
CASES

# The key script is checked as record.sh checks it, with the parser's line, before any program
# starts.
stand_in "must not start" "touch '$work/started'"
refused_before_start() {
  fails_with_one_line 2 "$fps" --build-dir "$work/must not start" --keys 1:zz 2 plainloom &&
    grep -q "^fps.sh: key script entry '1:zz': " "$work/stderr" && [ ! -e "$work/started" ]
}
check "a bad key script is refused before any program starts" refused_before_start

# Empty values are bad values, never the defaults.
check "usage error: empty seconds" fails_with_one_line 2 "$fps" --build-dir "$build_dir" "" plainloom
check "usage error: an empty build folder" fails_with_one_line 2 "$fps" --build-dir "" 2 plainloom
check "usage error: an empty key script" \
  fails_with_one_line 2 "$fps" --build-dir "$build_dir" --keys "" 2 plainloom
check "usage error: no key script file" \
  fails_with_one_line 2 "$fps" --build-dir "$build_dir" --keys "@$work/no-such-keys" 2 plainloom

printf '1:s,1:2\n' >"$work/keys"
measures_with_a_key_file() {
  "$fps" --build-dir "$build_dir" --keys "@$work/keys" 2 plainloom >"$work/out" &&
    grep -Eq "^plainloom: median [1-9][0-9]* fps" "$work/out"
}
check "a key script from a file (--keys @FILE)" measures_with_a_key_file

while read -r signal to; do
  check "SIG$signal to the $to stops it at once, leaving nothing" \
    stops_on "$signal" "$to" program "$fps" --build-dir "$build_dir" 100 plainloom
done <<'CASES'
TERM script
INT group
KILL script
CASES

[ "$failures" -eq 0 ]
