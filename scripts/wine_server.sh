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
# The boot leaves wine's desktop process (explorer.exe /desktop) up for a second or so, on no X
# display. A program started meanwhile would join it and find no screen ("Failed to create a
# window"), so the tests start once it has gone.
wine_boot_desktops() {
  local pid
  for pid in $(pgrep -f 'explorer\.exe /desktop'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      echo "$pid"
  done
}
for _ in 1 2 3; do
  desktops=$(wine_boot_desktops)
  [ -n "$desktops" ] || break
  for pid in $desktops; do
    timeout 60 tail --pid="$pid" -s 0.1 -f /dev/null ||
      { echo "wine_server.sh: wine's desktop process $pid did not end after the boot" >&2; exit 1; }
  done
done
unset desktops pid
