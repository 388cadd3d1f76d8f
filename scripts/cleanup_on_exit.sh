# shellcheck shell=bash
# Sourced by the scripts that start programs and write temporary files. The script defines
# cleanup(), which stops what it started and removes what it wrote; this runs it at exit, and on
# INT, TERM or HUP runs it and then ends the script by that same signal, so that the caller sees
# how it ended (130 for Ctrl-C, 143 for SIGTERM).

# shellcheck disable=SC2317  # called by the traps
stop_by_signal() {
  cleanup
  trap - EXIT "$1"
  kill -s "$1" $$
}
trap cleanup EXIT
for signal in INT TERM HUP; do
  # shellcheck disable=SC2064  # the signal's name is fixed here
  trap "stop_by_signal $signal" "$signal"
done
