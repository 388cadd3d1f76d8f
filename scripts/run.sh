#!/usr/bin/env bash
# Installs what is needed, builds the optimised programs and runs one of them:
#   scripts/run.sh [emberloom|plainloom|emberfield]   (default emberloom)
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-emberloom}"
scripts/setup.sh
. scripts/program_path.sh
path=$(program_path build/release "$program") || exit 2

scripts/build.sh default "$program"

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: run it under a virtual X server, e.g. xvfb-run -a -s \"-screen 0 1280x1024x24\" $path" >&2
  exit 1
fi
exec "$path"
