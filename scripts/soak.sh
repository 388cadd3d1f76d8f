#!/usr/bin/env bash
# Soak run of the real programs, each on a private Xvfb, side by side:
#   scripts/soak.sh [--build-dir DIR] [minutes] [program...]      (default: 10 minutes, all three)
# Minutes: from 0.05 (3 s, for whole seconds of frames to count) up to 10080 (a week), as the
# driver takes them (bench/soak_driver.cpp).
# SOAK_PRESET=sanitize runs the AddressSanitizer build instead of the optimised one (default);
# SOAK_SEED changes the random stream (a whole number below 2^32, default 1). --build-dir DIR uses
# the driver, swap counter and programs already built in DIR (no build; not with SOAK_PRESET).
# Each program gets a seeded random stream of every key it answers (tapped, held, in bursts),
# pointer motion for emberfield, resizes from 1 x 1 to 4000 x 4000, unmap and map. Per minute it
# prints frames drawn, resident memory and whether the program still draws; at the end whether
# Escape ends it with status 0. Fails when a program dies, stops drawing, does not end with status
# 0, or its resident memory after the first minute grows by more than 10 %. A bad argument, an
# empty one too, gives one line and status 2; a signal stops every driver, X server and program,
# and ends the script by that signal; after SIGKILL, which no script can answer, a reaper does the
# same (run_folder.sh).
set -euo pipefail
repo=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/program_path.sh
. "$repo/scripts/program_path.sh"
# shellcheck source=scripts/preload_path.sh
. "$repo/scripts/preload_path.sh"
# shellcheck source=scripts/shown_value.sh
. "$repo/scripts/shown_value.sh"
# shellcheck source=scripts/run_folder.sh
. "$repo/scripts/run_folder.sh"

usage() {
  echo "soak.sh: $* (usage: scripts/soak.sh [--build-dir DIR] [minutes] [program...])" >&2
  exit 2
}

# shellcheck source=scripts/build_dir_option.sh
. "$repo/scripts/build_dir_option.sh"
minutes=10
if [ $# -gt 0 ]; then
  minutes="$1"
  shift
fi
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("${all_programs[@]}")
for program in "${programs[@]}"; do
  unknown=$(program_path . "$program" 2>&1) || usage "$unknown"
done
preset="${SOAK_PRESET-default}"
seed="${SOAK_SEED-1}"
if ! [[ "$seed" =~ ^[0-9]{1,10}$ ]] || [ "$seed" -gt 4294967295 ]; then
  usage "SOAK_SEED must be a whole number from 0 to 4294967295, not '$(shown "$seed")'"
fi
case "$preset" in
  default) programs_dir="$repo/build/release" ;;
  sanitize) programs_dir="$repo/build/sanitize" ;;
  *) usage "SOAK_PRESET must be default or sanitize, not '$(shown "$preset")'" ;;
esac

# The driver and the swap counter are tools, always from the optimised build.
tools_dir="$repo/build/release"
if [ -n "$build_dir" ]; then
  [ "$preset" = default ] || usage "--build-dir and SOAK_PRESET=$preset do not go together"
  tools_dir="$build_dir"
  programs_dir="$build_dir"
else
  "$repo/scripts/build.sh" default soak_driver swap_counter >/dev/null
fi
driver="$tools_dir/bench/soak_driver"
counter="$tools_dir/bench/libswap_counter.so"
[ -x "$driver" ] || usage "no soak driver $driver: build it first"
[ -f "$counter" ] || usage "no swap counter $counter: build it first"
fault=$("$driver" --check "${programs[0]}" "$minutes" 2>&1) || usage "$fault"
[ -n "$build_dir" ] || "$repo/scripts/build.sh" "$preset" "${programs[@]}" >/dev/null

logs=""
drivers=()
# shellcheck disable=SC2317  # called by the traps
cleanup() {
  # A driver's X server and program end with it.
  if [ ${#drivers[@]} -gt 0 ]; then
    kill -TERM "${drivers[@]}" 2>/dev/null || true
    wait "${drivers[@]}" 2>/dev/null || true
  fi
  close_run_folder
}
# shellcheck source=scripts/cleanup_on_exit.sh
. "$repo/scripts/cleanup_on_exit.sh"
open_run_folder soak.sh || usage "$run_folder_fault"
logs="$run_folder"

preloads=("$counter")
if [ "$preset" = sanitize ]; then
  # As in the end-to-end tests: the GL driver is preloaded so that LeakSanitizer can still name it
  # at exit (see tests/e2e/lsan.supp). Preloaded libraries come before the sanitizer's runtime in
  # the library list, which ASan refuses unless told; neither replaces an allocation function.
  preloads+=("$(sed -n 's/^E2E_GL_DRIVER:FILEPATH=//p' "$programs_dir/CMakeCache.txt")")
  export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$repo/tests/e2e/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
preload=""
for library in "${preloads[@]}"; do
  library=$(preload_path "$library" "$logs" 2>&1) || usage "$library"
  preload="${preload:+$preload:}$library"
done

for program in "${programs[@]}"; do
  path=$(program_path "$programs_dir" "$program")
  "$driver" "$path" "$minutes" --seed "$seed" --preload "$preload" --logs "$logs" \
    >"$logs/$program.report" 2>&1 &
  drivers+=("$!")
done

status=0
for i in "${!programs[@]}"; do
  wait "${drivers[$i]}" || status=1
  cat "$logs/${programs[$i]}.report"
done
exit $status
