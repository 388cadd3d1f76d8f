#!/usr/bin/env bash
# Builds the Windows programs and runs their tests under wine: the unit tests through ctest's
# cross-compiling emulator (workflow preset windows), then the end-to-end tests, whose Linux-built
# harness starts the .exe files under wine on a private Xvfb server (ctest label "wine"). The few
# checks of what wine itself does differently skip there and say why.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-windows.sh
scripts/build.sh default >/dev/null

export EMBER_WINE_PROGRAMS="$PWD/build/windows/bin"
# shellcheck source=scripts/wine_server.sh
. scripts/wine_server.sh

cmake --workflow --preset windows
# One program under wine at a time: wine's start-up is what they wait on.
CTEST_PARALLEL_LEVEL=1 ctest --preset default -L wine
