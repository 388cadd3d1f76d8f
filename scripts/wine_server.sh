# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under wine, from the repository's root. Sets
# up the one wine prefix of the Windows build, made once, and starts one wine server with wine's
# own services, kept up through the tests, which start a few hundred short processes. It starts
# here, away from ctest's pipes: a service that a test's wine started would hold the test's output
# open. The server is stopped when the script exits, so nothing of it is left running.
export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all
wine=$(command -v wine64 || command -v wine)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# shellcheck disable=SC2064  # the server's path is fixed here
trap "\"$wineserver\" -k 2>/dev/null || true" EXIT
# The server runs in the prefix's folder, which wineboot fills in on a fresh machine.
mkdir -p "$WINEPREFIX"
"$wineserver" -p >/dev/null 2>&1 </dev/null
"$wine" wineboot --init >/dev/null 2>&1 </dev/null
# The server that made a new prefix starts each program about 8 s slower than the next one does
# (measured: 10 to 12 s a test of the end-to-end stage, against 0.5 to 4 s): the tests run on a
# second server, with its services started here too.
"$wineserver" -k >/dev/null 2>&1 </dev/null || true
"$wineserver" -w >/dev/null 2>&1 </dev/null || true
"$wineserver" -p >/dev/null 2>&1 </dev/null
"$wine" wineboot >/dev/null 2>&1 </dev/null
