#!/usr/bin/env bash
# Installs what the web build needs, builds the three programs for the browser (WebAssembly and
# WebGL, preset web, in build/emscripten) and writes the static site to build/web:
#   scripts/build-web.sh [target...]     (default: the site alone; "all" adds the digest tests)
# scripts/serve-web.sh then serves the site.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's emscripten, the X fixed font with its converter, which the programs' 8x13 text is
# generated from, and Chromium and node, which the preset's tests need.
scripts/setup.sh web

# Debian's emscripten finds its JavaScript modules only through NODE_PATH (the presets set it for
# CMake's own steps). Its system libraries come prebuilt in a cache that must stay where it is:
# EM_CACHE is left unset.
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(web_site)
scripts/build.sh web "${targets[@]}"
echo "The site is in build/web; scripts/serve-web.sh serves it."
