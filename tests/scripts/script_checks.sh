# shellcheck shell=bash
# shellcheck disable=SC2154  # $work is the sourcing test's
# Sourced by the tests of scripts/: named checks, and runs of a script that a signal stops.
# The sourcing test sets $work, a private folder that it removes at the end.
failures=0

# check WHAT COMMAND...: runs COMMAND and counts a failure when it fails.
check() {
  local what="$1"
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# marked MARK: the ids of the processes whose environment holds MARK.
marked() {
  grep -lsa -- "$1" /proc/[0-9]*/environ | cut -d / -f 3 || true
}

# fails_with_one_line STATUS COMMAND...: COMMAND ends with STATUS and writes one line to stderr.
fails_with_one_line() {
  local expected="$1" status=0
  shift
  "$@" >/dev/null 2>"$work/stderr" || status=$?
  if [ "$status" -ne "$expected" ] || [ "$(wc -l <"$work/stderr")" -ne 1 ]; then
    echo "  status $status (expected $expected), stderr: $(head -c 600 "$work/stderr")"
    return 1
  fi
}

# stops_on SIGNAL TO WHILE COMMAND...: runs the script COMMAND in a process group of its own, as
# a terminal runs a command, with a private TMPDIR. Once it runs WHILE (a command's name, or
# "program" for a program under LD_PRELOAD), sends SIGNAL to the script alone (TO=script) or to its
# whole group (TO=group, as Ctrl-C does). Passes when the script then ends within 20 s by that
# signal, leaving no process and no temporary file behind.
stops_on() {
  local signal="$1" to="$2" while="$3"
  shift 3
  local mark="SCRIPT_TEST_MARK=$$-$RANDOM$RANDOM" tmp pid status=0 expected
  tmp=$(mktemp -d "$work/tmp.XXXXXX")
  expected=$((128 + $(kill -l "$signal")))
  set -m
  env "$mark" TMPDIR="$tmp" "$@" >/dev/null 2>"$tmp.err" &
  pid=$!
  set +m
  local started=""
  for _ in $(seq 600); do
    for p in $(marked "$mark"); do
      if [ "$while" = program ]; then
        grep -qa LD_PRELOAD= "/proc/$p/environ" 2>/dev/null && started=yes
      else
        [ "$(cat "/proc/$p/comm" 2>/dev/null)" = "$while" ] && started=yes
      fi
    done
    if [ -n "$started" ] || ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  if [ "$to" = group ]; then
    kill -s "$signal" -- "-$pid" 2>/dev/null
  else
    kill -s "$signal" "$pid" 2>/dev/null
  fi
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL -- "-$pid"
  # Bash's own line about a job that a signal ended is the check's to give.
  wait "$pid" 2>/dev/null || status=$?
  # A killed driver's children go at its death, moments later.
  local left
  for _ in $(seq 50); do
    left=$(marked "$mark")
    [ -n "$left" ] || break
    sleep 0.1
  done
  if [ -z "$started" ] || [ "$status" -ne "$expected" ] || [ -n "$left" ] ||
    [ -n "$(ls -A "$tmp")" ]; then
    echo "  $while started: ${started:-no}; status $status (expected $expected);" \
      "left running: $(for p in $left; do tr '\0' ' ' <"/proc/$p/cmdline"; echo -n '; '; done)" \
      "left in TMPDIR: $(ls -A "$tmp"); stderr: $(head -c 600 "$tmp.err")"
    for p in $left; do kill -KILL "$p" 2>/dev/null; done
    return 1
  fi
}
