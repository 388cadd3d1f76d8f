# shellcheck shell=bash
# Sourced by the scripts whose only leftover would be their temporary folder: makes `work`, a
# private folder that goes at exit or on a signal (cleanup_on_exit.sh).
work=""
# shellcheck disable=SC2317  # called by the traps
cleanup() {
  [ -z "$work" ] || rm -rf "$work"
}
# shellcheck source=scripts/cleanup_on_exit.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/cleanup_on_exit.sh"
work=$(mktemp -d)
