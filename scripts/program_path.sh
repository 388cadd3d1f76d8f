# shellcheck shell=bash
# Sourced by the scripts: the programs there are (programs.json, read with jq), and where a build
# puts each of them.
#   all_programs             every program, in the order the scripts run them
#   program_path BUILD_DIR PROGRAM   prints where the build puts PROGRAM (in the build folder of
#                            its source folder), or says which programs there are and fails with
#                            status 2
programs_json="$(dirname "${BASH_SOURCE[0]}")/../programs.json"
# shellcheck source=scripts/shown_value.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/shown_value.sh"
# shellcheck disable=SC2034  # used by the scripts that source this
mapfile -t all_programs < <(jq -r '.programs[].name' "$programs_json")
[ ${#all_programs[@]} -gt 0 ] || { echo "no programs in $programs_json" >&2; return 2; }

program_path() {
  local folder
  folder=$(jq -r --arg name "$2" '.programs[] | select(.name == $name) | .folder' "$programs_json")
  if [ -z "$folder" ]; then
    local names="${all_programs[*]}"
    names="${names// /, }"
    echo "unknown program '$(shown "$2")': choose ${names%, *} or ${names##*, }" >&2
    return 2
  fi
  echo "$1/$folder/$2"
}
