#!/usr/bin/env bash
# Makes the packages (scripts/package.sh) and tests what they ship, as a user gets it (ctest label
# "package"): the Debian package's dependencies, menu entries and icons, and emberloom run from
# the unpacked Debian package on Xvfb and from the unzipped Windows zip under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/package.sh
scripts/build.sh default shipped_e2e_test >/dev/null

# As in scripts/test-windows.sh: the wine prefix of the Windows build, and one wine server with
# wine's services started here, away from ctest's pipes, and stopped at the end.
export EMBER_PACKAGES="$PWD/dist" WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all
wine=$(command -v wine64 || command -v wine)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k 2>/dev/null || true' EXIT
mkdir -p "$WINEPREFIX"
"$wineserver" -p >/dev/null 2>&1 </dev/null
"$wine" wineboot --init >/dev/null 2>&1 </dev/null

ctest --preset default -L package
