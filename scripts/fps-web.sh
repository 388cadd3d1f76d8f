#!/usr/bin/env bash
# Frames per second of each program page in headless Chromium (software WebGL, the browser's own
# frame pacing: it never draws faster than its display rate, 60 Hz), each printed next to
# scripts/fps.sh's figure for the same scene on the desktop, measured just before it:
#   scripts/fps-web.sh [--uncapped] [seconds]     (default: 10 s a scene)
# Scenes: emberfield untouched; emberfield with 16 fires (keys 3 and 5, the view turned towards
# them, through the recorder's key script on both sides); emberloom while it burns; plainloom.
# The page's line also gives the milliseconds per frame spent in the program's display callback
# (its WebAssembly and the WebGL calls it queues) and outside it (the browser and its GPU
# process), then the floor: a page with the same canvas that only clears it and draws one
# triangle a frame, measured right after the program in the same browser, and the program's rate
# over the floor's. The goal is a ratio of 0.95 or more in every scene. The page's figures of the
# fire scenes start at frame 1800, once the flames that the emitters have spawned since the start
# (they live up to about 1750 steps, one step a frame) are all there; the desktop's figures, as
# fps.sh takes them, start at the first frame.
# --uncapped lifts the browser's 60 Hz pacing on both pages: the rates then show what a frame
# costs (a program's uncapped rate over the floor's is not what a visitor sees). The machine's
# load counts on both sides alike: compare within one run.
set -euo pipefail
repo=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
uncapped=()
if [ "${1:-}" = --uncapped ]; then
  uncapped=(--uncapped)
  shift
fi
[ $# -le 1 ] || {
  echo "fps-web.sh: at most one number of seconds, after --uncapped if any" >&2
  exit 2
}
# shellcheck source=scripts/shown_value.sh
. "$repo/scripts/shown_value.sh"
seconds=10
[ $# -eq 0 ] || seconds="$1"
[[ "$seconds" =~ ^[1-9][0-9]{0,3}$ ]] || {
  echo "fps-web.sh: seconds must be a whole number from 1 to 9999, not '$(shown "$seconds")'" >&2
  exit 2
}
cd "$repo"

fires=$(jq -r .key_scripts.sixteen_fires.keys programs.json)
# name | program | fps.sh options | page address | the page's first frame measured
scenes=(
  "emberfield|emberfield||emberfield|1800"
  "emberfield, 16 fires|emberfield|--keys $fires|emberfield?keys=$fires&frame=1000000|1800"
  "emberloom, burning|emberloom||emberloom|0"
  "plainloom|plainloom||plainloom|0"
)

# Both builds, and puppeteer-core as the browser tests pin it.
scripts/build.sh default swap_counter recorder programs >/dev/null
scripts/build-web.sh >/dev/null
[ -d tests/web/node_modules/puppeteer-core ] ||
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >/dev/null
chromium=$(command -v chromium || command -v chromium-browser) || {
  echo "fps-web.sh: no chromium: run scripts/setup.sh web" >&2
  exit 2
}

failed=0
for scene in "${scenes[@]}"; do
  IFS='|' read -r name program options address from_frame <<<"$scene"
  # shellcheck disable=SC2086  # the options are words
  desktop=$(scripts/fps.sh --build-dir build/release $options "$seconds" "$program" 2>&1) ||
    failed=1
  web=$(node bench/page_fps.mjs --chromium "$chromium" --site build/web --page "$address" \
    --seconds "$seconds" --from-frame "$from_frame" "${uncapped[@]}" 2>&1) || failed=1
  echo "$name"
  echo "  desktop: ${desktop#"$program": }"
  echo "  browser: $web"
done
exit "$failed"
