# shellcheck shell=bash
# Sourced, without arguments, by the measuring scripts before they read their other arguments: a
# leading "--build-dir DIR" is taken off the script's own arguments, and build_dir is set to DIR's
# absolute path ("" without the option). A missing or absent folder goes to the script's usage().
# shellcheck disable=SC2034  # build_dir is the caller's
# shellcheck source=scripts/shown_value.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/shown_value.sh"
build_dir=""
if [ "${1:-}" = --build-dir ]; then
  [ $# -ge 2 ] || usage "--build-dir needs a folder"
  # cd takes an empty name for the folder it is in.
  build_dir=$([ -n "$2" ] && CDPATH='' cd -- "$2" 2>/dev/null && pwd) ||
    usage "no build folder '$(shown "$2")'"
  shift 2
fi
