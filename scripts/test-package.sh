#!/usr/bin/env bash
# Makes the packages (scripts/package.sh) and tests what they ship, as a user gets it (ctest label
# "package"): the Debian package's dependencies, menu entries and icons, and emberloom run from
# the unpacked Debian package on Xvfb and from the unzipped Windows zip under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/package.sh
scripts/build.sh default shipped_e2e_test >/dev/null

export EMBER_PACKAGES="$PWD/dist"
# shellcheck source=scripts/wine_server.sh
. scripts/wine_server.sh

ctest --preset default -L package
