#!/usr/bin/env bash
# Configures and builds one preset (default: the optimised build) in build/<preset dir>:
#   scripts/build.sh [preset] [target...]     (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
