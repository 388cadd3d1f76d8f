#!/usr/bin/env bash
# Builds the Windows programs and runs their tests under wine: the unit tests through ctest's
# cross-compiling emulator, then the end-to-end tests, whose Linux-built harness starts the .exe
# files under wine on a private Xvfb server (ctest label "wine").
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-windows.sh
scripts/build.sh default >/dev/null

export EMBER_WINE_PROGRAMS="$PWD/build/windows/bin"
# shellcheck source=scripts/wine_server.sh
. scripts/wine_server.sh

ctest --preset windows -j "$(nproc)"
# One program under wine at a time: wine's start-up is what they wait on. Left out until they
# pass under wine: the mouse look's turns (wine applies XTest's pointer motion once more after the
# program has parked the cursor, so a movement turns the view twice), the frame-rate text (wine
# makes emberfield's drawing area 753 pixels tall instead of 768, and the text is placed for 768)
# and the movement key released while the window is unmapped from outside (a second emberfield
# under wine in that test shows no fires).
ctest --preset default -L wine -E "wine\\.EmberfieldTest\\.(MouseMotionTurnsTheView|\
TheSameMovementTurnsAsFar|ShowsTwoFiresAndTheFrameRateText|AMovementKeyReleasedElsewhere)"
