# shellcheck shell=bash
# Sourced by the scripts that start processes and write temporary files: the run's private
# temporary folder, and what a run killed outright (SIGKILL, which no trap sees) would leave.
#
# open_run_folder NAME [FILE...] makes a fresh folder NAME.XXXXXX in TMPDIR (default /tmp), sets
# `run_folder` to it, and opens a lock on it there that every process the script starts from then
# on inherits: the run lives while any of them holds it. Earlier folders of NAME that no process
# holds any more, left by runs that were killed, are removed first. A small reaper waits for the
# script to end: when it ends without its cleanup (killed), the reaper kills every process that
# still holds the lock and removes the folder and the FILEs (the script's partial outputs).
# Returns 1 with the reason in run_folder_fault when the folder cannot be made.
#
# close_run_folder, from the script's cleanup(), stops the reaper and whatever still holds the
# lock, and removes the folder.
# shellcheck disable=SC2034  # run_folder_fault is the caller's
run_folder=""
run_reaper=""

# run_holders LOCK: the processes that hold LOCK open, but for the script. Only in a subshell, as
# $(run_holders LOCK): that subshell lets go of the lock first.
run_holders() {
  [ -z "${run_lock:-}" ] || exec {run_lock}>&-
  find /proc/[0-9]*/fd -lname "$1" 2>/dev/null | cut -d / -f 3 | sort -u | grep -vx "$$" || true
}

open_run_folder() {
  local name="$1" tmp="${TMPDIR:-/tmp}" earlier
  shift
  [ -d "$tmp" ] || { run_folder_fault="no temporary folder '$tmp' (TMPDIR)"; return 1; }
  # A run's lock is taken before its name is given: an unheld .lock is a dead run's.
  for earlier in "$tmp/$name".*/; do
    if [ -O "$earlier" ] && [ -e "$earlier.lock" ] && flock -n "$earlier.lock" true 2>/dev/null; then
      rm -rf -- "$earlier"
    fi
  done
  run_folder=$(mktemp -d "$tmp/$name.XXXXXX" 2>/dev/null) ||
    { run_folder_fault="cannot make a temporary folder in '$tmp'"; return 1; }
  if ! { exec {run_lock}>"$run_folder/.lock.new"; } 2>/dev/null || ! flock -n "$run_lock" ||
    ! mv -- "$run_folder/.lock.new" "$run_folder/.lock" 2>/dev/null; then
    run_folder_fault="cannot lock the temporary folder $run_folder"
    return 1
  fi
  local script=$$ folder="$run_folder"
  (
    exec {run_lock}>&-
    tail --pid="$script" -s 0.5 -f /dev/null
    [ -d "$folder" ] || exit 0
    # Its processes may still start others: until none holds the lock.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      holders=$(run_holders "$folder/.lock")
      [ -n "$holders" ] || break
      # shellcheck disable=SC2086  # one id a word
      kill -KILL $holders 2>/dev/null
    done
    rm -rf -- "$folder" "$@"
  ) </dev/null >/dev/null 2>&1 &
  run_reaper=$!
}

close_run_folder() {
  [ -z "$run_reaper" ] || kill "$run_reaper" 2>/dev/null || true
  [ -n "$run_folder" ] || return 0
  # What the script's own cleanup did not stop (the children of its subshells): TERM, then KILL.
  local holders signal=TERM
  for round in $(seq 50); do
    holders=$(run_holders "$run_folder/.lock")
    [ -n "$holders" ] || break
    [ "$round" -lt 20 ] || signal=KILL
    # shellcheck disable=SC2086  # one id a word
    kill -s "$signal" $holders 2>/dev/null || true
    sleep 0.1
  done
  rm -rf -- "$run_folder"
}
