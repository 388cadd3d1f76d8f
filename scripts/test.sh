#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test through ctest: first the optimised build
# (unit and end-to-end tests), then the unit tests built with Clang, then the unit and end-to-end
# tests again under AddressSanitizer and UBSan with assertions on, the benchmarks for a few
# iterations, and a one-minute soak of each program on that build; then the web build's tests in
# node and Chromium, the Windows build's under wine, and last the packages and what they ship.
# Each build is a workflow preset (configure, build, test): `cmake --workflow --preset NAME` runs
# one by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every tool of every stage first, so that no preset is configured before what it looks for is
# there; and freeglut for Windows, built once from Debian's source package.
scripts/setup.sh all
scripts/setup-windows.sh

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

cmake --workflow --preset default

# The second compiler: its warnings, and a state bit-identical to GCC's (the digest tests).
cmake --workflow --preset clang

cmake --workflow --preset sanitize
SOAK_PRESET=sanitize scripts/soak.sh 1

# The programs in a browser: the web site, the state digests computed in WebAssembly, and the
# pages driven in Chromium.
scripts/test-web.sh

# The Windows programs, cross-built, and their tests under wine.
scripts/test-windows.sh

# The packages (scripts/package.sh), from the builds above, and what they ship.
scripts/test-package.sh
