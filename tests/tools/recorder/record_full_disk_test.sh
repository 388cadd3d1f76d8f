#!/usr/bin/env bash
# scripts/record.sh when a disk fills up, on small tmpfs mounted in a mount namespace of the test's
# own: ffmpeg may end with status 0 after a failed write, and the digests file is moved across file
# systems, but a full output or digests folder must give status 2 and one line and keep the earlier
# file; frames stream through the temporary folder, which a long recording does not fill, and one
# too small for even the frames' size must say so. An output or digests folder that cannot be
# written to is refused before the program starts. Skipped (status 77) where no namespace can be
# made.
#   record_full_disk_test.sh SOURCE_DIR BUILD_DIR
# shellcheck disable=SC2016  # the checks in single quotes are expanded by eval
set -uo pipefail
source_dir="$1"
build_dir="$2"
record="$source_dir/scripts/record.sh"

if [ -z "${RECORD_TEST_NAMESPACE:-}" ]; then
  probe=$(mktemp -d)
  for how in --mount "--mount --map-root-user"; do
    # shellcheck disable=SC2086  # the options are split on purpose
    if unshare $how mount -t tmpfs -o size=4k tmpfs "$probe" 2>/dev/null; then
      rmdir "$probe"
      RECORD_TEST_NAMESPACE=1 exec unshare $how "$0" "$@"
    fi
  done
  rmdir "$probe"
  echo "skipped: cannot mount a tmpfs in a mount namespace here (unshare --mount)"
  exit 77
fi

work=$(mktemp -d)
full="$work/full"
small_tmp="$work/small-tmp"
read_only="$work/read-only"
mkdir "$full" "$small_tmp" "$read_only"
trap 'umount "$full" "$small_tmp" "$read_only" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/script_checks.sh
. "$source_dir/tests/scripts/script_checks.sh"

# fills_up SIZE OUTPUT DIGESTS [options]: with an earlier OUTPUT and DIGESTS file, the one in the
# folder "full" on a fresh tmpfs of SIZE, the recording fails with one line and leaves the earlier
# files as they were, and nothing else there.
fills_up() {
  local size="$1" output="$2" digests="$3"
  shift 3
  mount -t tmpfs -o "size=$size" tmpfs "$full" || return 1
  echo earlier >"$work/$output"
  echo earlier >"$work/$digests"
  fails_with_one_line 2 "$record" plainloom "$work/$output" --digests "$work/$digests" \
    --build-dir "$build_dir" "$@"
  local status=$?
  if [ "$(cat "$work/$output")" != earlier ] || [ "$(cat "$work/$digests")" != earlier ] ||
    [ "$(find "$full" -mindepth 1 | wc -l)" -ne 1 ]; then
    echo "  earlier files changed, or more than the earlier one left: $(ls -A "$full")"
    status=1
  fi
  umount "$full"
  return "$status"
}

while read -r size output digests arguments; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  check "full disk: $output with $digests" fills_up "$size" "$output" "$digests" $arguments
done <<'CASES'
4k full/old.png old.digests --frame 60
4k full/old.gif old.digests --last 60
8k full/old.mp4 old.digests --last 60
4k old.png full/old.digests --frame 60
CASES

# temporary_folder SIZE COMMAND...: runs COMMAND with TMPDIR on a fresh tmpfs of SIZE, which must
# be left empty.
temporary_folder() {
  local size="$1"
  shift
  mount -t tmpfs -o "size=$size" tmpfs "$small_tmp" || return 1
  TMPDIR="$small_tmp" "$@"
  local status=$?
  [ -z "$(ls -A "$small_tmp")" ] || { echo "  left: $(ls -A "$small_tmp")"; status=1; }
  umount "$small_tmp"
  return "$status"
}
# 300 frames of plainloom's window are over 300 MB; none of them stays in the temporary folder.
check "300 frames through a temporary folder of 1 MB" temporary_folder 1m "$record" plainloom \
  "$work/long.mp4" --last 300 --width 64 --digests "$work/long.digests" --build-dir "$build_dir"
# Not even the frames' size fits: the message names the cause.
check "a full temporary folder is named as such" temporary_folder 4k eval '
  fails_with_one_line 2 "$record" plainloom "$work/tmp.mp4" --last 3 --build-dir "$build_dir" &&
  grep -q "No space left on device" "$work/stderr"'

# A folder that cannot be written to, even by root: refused before the program starts.
mount -t tmpfs -o ro tmpfs "$read_only"
while read -r output digests; do
  check "refused before the run: $output with $digests" eval '
    fails_with_one_line 2 "$record" plainloom "$work/$output" --digests "$work/$digests" \
      --build-dir "$build_dir" --frame 3 && grep -q "^record.sh: cannot write in the folder" \
      "$work/stderr"'
done <<'CASES'
read-only/a.png a.digests
a.png read-only/a.digests
CASES

[ "$failures" -eq 0 ]
