#!/usr/bin/env bash
# scripts/record.sh with an .obj output: the triangles a program draws at one frame, as a model
# with its material library beside it; a frame without triangles gives an empty model and says
# so; an .obj holds one frame; assimp reads the model too.
#   record_model_test.sh SOURCE_DIR BUILD_DIR
# shellcheck disable=SC2016  # the checks in single quotes are expanded by eval
set -uo pipefail
source_dir="$1"
build_dir="$2"
record="$source_dir/scripts/record.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/script_checks.sh
. "$source_dir/tests/scripts/script_checks.sh"

# model PROGRAM NAME [options]: records $work/NAME.obj, its stderr in $work/NAME.err.
model() {
  local program="$1" name="$2"
  shift 2
  "$record" "$program" "$work/$name.obj" --build-dir "$build_dir" "$@" 2>"$work/$name.err"
}

# faces FILE: the model's face count.
faces() {
  grep -c '^f ' "$1"
}

# The burning cloth at frame 900 has holes: fewer than the whole cloth's 722 triangles, in the
# cloth's colour and the burning one.
check "emberloom at frame 900: the cloth with its holes, and its materials beside it" eval '
  model emberloom burnt --frame 900 && [ ! -s "$work/burnt.err" ] && n=$(faces "$work/burnt.obj") && [ "$n" -gt 0 ] && [ "$n" -lt 722 ] &&
  grep -qx "mtllib burnt.mtl" "$work/burnt.obj" && [ "$(grep -c ^newmtl "$work/burnt.mtl")" -eq 2 ]'
# A second reader, written apart from this one (assimp), reads as many triangles.
check "assimp reads the same triangles from the burnt cloth" eval '
  [ "$(assimp info "$work/burnt.obj" | sed -n "s/^Faces: *//p")" -eq "$(faces "$work/burnt.obj")" ]'
check "plainloom at frame 5: the whole cloth" eval '
  model plainloom plain --frame 5 &&
  [ "$(faces "$work/plain.obj")" -eq 722 ]'
# emberfield draws its flames as fans: no triangle.
check "emberfield: an empty model, and one line that says so" eval '
  model emberfield field --frame 5 && [ -s "$work/field.obj" ] &&
  [ "$(faces "$work/field.obj")" -eq 0 ] && [ "$(wc -l <"$work/field.err")" -eq 1 ] &&
  grep -q "empty model" "$work/field.err"'
check "an .obj of several frames is refused, with one line" eval '
  fails_with_one_line 2 "$record" emberloom "$work/two.obj" --first 1 --last 2 \
    --build-dir "$build_dir" && [ ! -e "$work/two.obj" ]'

[ "$failures" -eq 0 ]
