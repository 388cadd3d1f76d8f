#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test through ctest: first the optimised build
# (unit and end-to-end tests), then the unit tests again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

scripts/build.sh default
ctest --preset default -j "$(nproc)"

scripts/build.sh sanitize
ctest --preset sanitize -j "$(nproc)"

# The Windows programs, cross-built, and their tests under wine.
scripts/test-windows.sh
