#!/usr/bin/env bash
# Builds the web site and the state digest tests for the browser, then runs the web build's
# tests (workflow preset web): the digest tests under node, and each browser check in Debian's
# Chromium, headless, driven by puppeteer-core as pinned in tests/web/package-lock.json (the
# tests install it first). The pixel parity test compares with the desktop build, made first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh web
scripts/build.sh default >/dev/null
# Debian's emscripten finds its JavaScript modules only through NODE_PATH; its prebuilt library
# cache must stay where it is (EM_CACHE unset).
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE
cmake --workflow --preset web
