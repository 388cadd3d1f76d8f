#!/usr/bin/env bash
# Soak run of the real programs, each on a private Xvfb, side by side:
#   scripts/soak.sh [minutes] [program...]      (default: 10 minutes, all three)
# SOAK_PRESET=sanitize runs the AddressSanitizer build instead of the optimised one (default);
# SOAK_SEED changes the random stream (default 1).
# Each program gets a seeded random stream of every key it answers (tapped, held, in bursts),
# pointer motion for emberfield, resizes from 1 x 1 to 4000 x 4000, unmap and map. Per minute it
# prints frames drawn, resident memory and whether the program still draws; at the end whether
# Escape ends it with status 0. Fails when a program dies, stops drawing, does not end with status
# 0, or its resident memory after the first minute grows by more than 10 %.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/program_path.sh
minutes="${1:-10}"
shift || true
programs=("$@")
[ ${#programs[@]} -eq 0 ] && programs=(emberloom plainloom emberfield)
preset="${SOAK_PRESET:-default}"
seed="${SOAK_SEED:-1}"
case "$preset" in
  default) build=build/release ;;
  sanitize) build=build/sanitize ;;
  *) echo "SOAK_PRESET must be default or sanitize" >&2; exit 2 ;;
esac

# The driver and the swap counter are tools, always from the optimised build.
scripts/build.sh default soak_driver swap_counter >/dev/null
scripts/build.sh "$preset" "${programs[@]}" >/dev/null
driver="$PWD/build/release/bench/soak_driver"
counter="$PWD/build/release/bench/libswap_counter.so"

preload="$counter"
if [ "$preset" = sanitize ]; then
  # As in the end-to-end tests: the GL driver is preloaded so that LeakSanitizer can still name it
  # at exit (see tests/e2e/lsan.supp). Preloaded libraries come before the sanitizer's runtime in
  # the library list, which ASan refuses unless told; neither replaces an allocation function.
  driver_library=$(sed -n 's/^E2E_GL_DRIVER:FILEPATH=//p' build/sanitize/CMakeCache.txt)
  preload="$counter $driver_library"
  export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$PWD/tests/e2e/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for program in "${programs[@]}"; do
  path=$(program_path "$build" "$program") || exit 2
  "$driver" "$path" "$minutes" --seed "$seed" --preload "$preload" --logs "$logs" \
    >"$logs/$program.report" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!programs[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$logs/${programs[$i]}.report"
done
exit $status
