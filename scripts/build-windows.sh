#!/usr/bin/env bash
# Cross-builds the Windows programs (and their unit tests) on Debian: the Windows tool chain and
# freeglut (scripts/setup-windows.sh), then the preset windows (scripts/build.sh):
#   scripts/build-windows.sh [target...]     (default: every target)
# The programs (emberloom.exe and the others of programs.json) land in build/windows/bin; they
# need nothing on a Windows machine but Windows' own DLLs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-windows.sh
scripts/build.sh windows "$@"
. scripts/program_path.sh
printf 'Windows program: %s.exe\n' "${all_programs[@]/#/$PWD/build/windows/bin/}"
