#!/usr/bin/env bash
# scripts/shown_value.sh's shown against a table: the tools' rule (tools/shown_text/), escapes
# whole and characters whole, cut to 80 bytes.
#   tests/scripts/shown_value_test.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=scripts/shown_value.sh
. "$1/scripts/shown_value.sh"

a76=$(printf 'a%.0s' $(seq 76))
e40=$(printf '\xc3\xa9%.0s' $(seq 40))
e41=$(printf '\xc3\xa9%.0s' $(seq 41))
e38=$(printf '\xc3\xa9%.0s' $(seq 38))
failures=0
while IFS='|' read -r text expected; do
  text=$(printf '%b' "$text")
  expected=$(printf '%b' "$expected")
  got=$(shown "$text")
  if [ "$got" != "$expected" ]; then
    echo "FAILED: shown '$text' gave '$got', not '$expected'"
    failures=$((failures + 1))
  fi
done <<TABLE
3:w+|3:w+
a\\nb\\tc|a\\\\nb\\\\tc
${a76}\\nb|${a76}\\\\nb
${a76}\\nbcd|${a76}...
${a76}\\xc3\\xa9bbbbbbbbbb|${a76}...
fr\\xc3\\xa9quence|fr\\xc3\\xa9quence
${e40}|${e40}
${e41}|${e38}...
TABLE
[ "$failures" -eq 0 ] && echo "ok: shown keeps escapes and characters whole"
