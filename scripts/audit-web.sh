#!/usr/bin/env bash
# Audits the web build's site (build/web, made by scripts/build-web.sh) with Lighthouse, pinned in
# tests/web/audit/package-lock.json and installed from it, in Debian's Chromium, headless: its
# default run, a phone with a four times slower processor. Prints each page's score in each
# category (performance, accessibility, best practices, SEO) and the start's long tasks:
#   scripts/audit-web.sh [--check] [--site DIR] [PAGE...]     (PAGE: index or a program's name)
# --check runs only the categories that do not depend on the machine's speed and fails (status 1)
# when a score is under 1, as the web tests do (ctest -R web.audit).
set -euo pipefail
cd "$(dirname "$0")/.."

args=()
site=build/web
while [ $# -gt 0 ]; do
  case "$1" in
    --site)
      [ $# -ge 2 ] || { echo "audit-web.sh: --site needs a folder" >&2; exit 2; }
      site="$2"
      shift 2
      ;;
    *)
      args+=("$1")
      shift
      ;;
  esac
done
if [ ! -f "$site/index.html" ]; then
  echo "audit-web.sh: no site in $site; run scripts/build-web.sh first" >&2
  exit 1
fi
scripts/setup.sh web
npm ci --prefix tests/web/audit --no-audit --no-fund --loglevel=error
exec node tests/web/audit/audit.mjs --site "$site" "${args[@]}"
