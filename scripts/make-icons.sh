#!/usr/bin/env bash
# Makes the programs' 128 x 128 icons in docs/media/ from their own frames, cut to a square around
# the scene; the same pixels on every run, as every recording:
#   scripts/make-icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/temporary_folder.sh
. scripts/temporary_folder.sh

# PROGRAM FRAME CROP [record.sh options]: CROP is ffmpeg's W:H:X:Y of the square kept.
icon() {
  local program="$1" frame="$2" crop="$3"
  shift 3
  scripts/record.sh "$program" "$work/$program.png" --frame "$frame" "$@"
  ffmpeg -nostdin -v error -i "$work/$program.png" \
    -vf "crop=$crop,scale=128:128:flags=lanczos+accurate_rnd+bitexact" \
    -fflags +bitexact -flags:v +bitexact -y "docs/media/$program-icon.png"
}

icon emberloom 1600 400:400:50:30
icon plainloom 300 300:300:42:112
icon emberfield 600 460:460:220:0 \
  --keys "$(jq -r .key_scripts.sixteen_fires.keys programs.json),3:w+,43:w-"
