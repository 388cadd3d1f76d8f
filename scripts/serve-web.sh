#!/usr/bin/env bash
# Serves the web build's site (build/web, made by scripts/build-web.sh) on this machine only:
#   scripts/serve-web.sh [port]     (default 8000)
# WebAssembly does not load from file:// pages, so the site needs a server, however small. The
# build writes each text file and module also gzipped (NAME.gz); those go to browsers that accept
# gzip, with Content-Encoding: gzip, and the service worker's script (sw.js) with
# Cache-Control: no-cache, so that a browser hears of a new build (static_server.py).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/shown_value.sh
. scripts/shown_value.sh

port=8000
[ $# -eq 0 ] || port="$1"
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "serve-web.sh: the port must be a number from 1 to 65535, not '$(shown "$port")'" >&2
  exit 2
fi
if [ ! -f build/web/index.html ]; then
  echo "serve-web.sh: no site in build/web; run scripts/build-web.sh first" >&2
  exit 1
fi
# The server says where it serves once it listens; a port in use gives one line and status 2.
exec python3 scripts/static_server.py "$port" build/web
