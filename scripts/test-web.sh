#!/usr/bin/env bash
# Builds the web site and the state digest tests for the browser, then runs the web build's
# tests (ctest preset web): the digest tests under node, and everything in Debian's Chromium,
# headless, driven by puppeteer-core as pinned in tests/web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh all
extra=()
command -v npm >/dev/null || extra+=(npm)
scripts/setup.sh chromium "${extra[@]}"
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
NODE_PATH=/usr/share/nodejs ctest --preset web
