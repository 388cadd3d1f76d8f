#!/usr/bin/env bash
# scripts/record.sh when a disk fills up, on small tmpfs mounted in a mount namespace of the test's
# own: ffmpeg may end with status 0 after a failed write, and the digests file is moved across file
# systems, but a full output or digests folder must give status 2 and one line and keep the earlier
# file; a full temporary folder must say so. Skipped (status 77) where no namespace can be made.
#   record_full_disk_test.sh SOURCE_DIR BUILD_DIR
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
mkdir "$full" "$small_tmp"
trap 'umount "$full" "$small_tmp" 2>/dev/null; rm -rf "$work"' EXIT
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

# Two frames of 500 x 500 do not fit: the message names the cause, and the temporary folder is
# left empty.
full_temporary_folder() {
  mount -t tmpfs -o size=1m tmpfs "$small_tmp" || return 1
  TMPDIR="$small_tmp" fails_with_one_line 2 "$record" plainloom "$work/tmp.mp4" --last 3 \
    --build-dir "$build_dir"
  local status=$?
  grep -q "No space left on device" "$work/stderr" || status=1
  [ -z "$(ls -A "$small_tmp")" ] || { echo "  left: $(ls -A "$small_tmp")"; status=1; }
  umount "$small_tmp"
  return "$status"
}
check "a full temporary folder is named as such" full_temporary_folder

[ "$failures" -eq 0 ]
