#!/usr/bin/env bash
# Cross-builds the Windows programs (and their unit tests) on Debian: the Windows tool chain and
# freeglut (scripts/setup-windows.sh), then the preset windows (scripts/build.sh):
#   scripts/build-windows.sh [target...]     (default: every target)
# emberloom.exe, plainloom.exe and emberfield.exe land in build/windows/bin; they need nothing on
# a Windows machine but Windows' own DLLs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-windows.sh
scripts/build.sh windows "$@"
echo "Windows programs: $PWD/build/windows/bin/{emberloom,plainloom,emberfield}.exe"
