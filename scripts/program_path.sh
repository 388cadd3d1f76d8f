# shellcheck shell=bash
# Sourced by the scripts: the programs there are, and where a build puts each of them.
#   all_programs             every program, in the order the scripts run them
#   program_path BUILD_DIR PROGRAM   prints where the build puts PROGRAM, or says which programs
#                            there are and fails with status 2
# shellcheck disable=SC2034  # used by the scripts that source this
all_programs=(emberloom plainloom emberfield)

program_path() {
  case "$2" in
    emberloom | plainloom) echo "$1/apps/loom/$2" ;;
    emberfield) echo "$1/apps/emberfield/emberfield" ;;
    *)
      local names="${all_programs[*]}"
      names="${names// /, }"
      echo "unknown program '$2': choose ${names%, *} or ${names##*, }" >&2
      return 2
      ;;
  esac
}
