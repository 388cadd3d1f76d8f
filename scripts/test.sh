#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test through ctest: first the optimised build
# (unit and end-to-end tests), then the unit tests built with Clang, then the unit and end-to-end
# tests again under AddressSanitizer and UBSan, and a one-minute soak of each program on that
# build, then the web build's tests in node and Chromium, and last the Windows build's under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

scripts/build.sh default
ctest --preset default -j "$(nproc)"

# The second compiler: its warnings, and a state bit-identical to GCC's (the digest tests).
scripts/build.sh clang
ctest --preset clang -j "$(nproc)"

scripts/build.sh sanitize
ctest --preset sanitize -j "$(nproc)"
SOAK_PRESET=sanitize scripts/soak.sh 1

# The programs in a browser: the web site, the state digests computed in WebAssembly, and the
# pages driven in Chromium.
scripts/test-web.sh

# The Windows programs, cross-built, and their tests under wine.
scripts/test-windows.sh
