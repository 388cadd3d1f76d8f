#!/usr/bin/env bash
# Frame rates of the real programs under Xvfb and Mesa's software renderer, counted at the buffer
# swap by an LD_PRELOAD library, so the programs run unchanged:
#   scripts/fps.sh [seconds] [program...]     (default: 10 s, all three)
# Prints each program's frames per second, one figure per whole second, and their median.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
shift || true
programs=("$@")
[ ${#programs[@]} -eq 0 ] && programs=(emberloom plainloom emberfield)

. scripts/program_path.sh
scripts/build.sh default swap_counter "${programs[@]}" >/dev/null
counter="$PWD/build/release/bench/libswap_counter.so"

for program in "${programs[@]}"; do
  path=$(program_path build/release "$program") || exit 2
  out=$(mktemp)
  timeout --preserve-status -s INT "$((seconds + 1))" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    env LD_PRELOAD="$counter" SWAP_COUNTER_OUT="$out" "$path" >/dev/null 2>&1 || true
  figures=$(tr '\n' ' ' <"$out")
  median=$(sort -n "$out" | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "none"}')
  echo "$program: median $median fps  (per second: $figures)"
  rm -f "$out"
done
