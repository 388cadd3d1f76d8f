#!/usr/bin/env bash
# Cross-builds the Windows programs (and their unit tests) on Debian:
#   scripts/build-windows.sh [target...]     (default: every target)
# emberloom.exe, plainloom.exe and emberfield.exe land in build/windows/bin; they need nothing on
# a Windows machine but Windows' own DLLs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-windows.sh
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" "${targets[@]}"
echo "Windows programs: $PWD/build/windows/bin/{emberloom,plainloom,emberfield}.exe"
