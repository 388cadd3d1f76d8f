# shellcheck shell=bash
# Sourced by the scripts that run programs on a private X server. start_xvfb FOLDER starts Xvfb
# (1280 x 1024, 24 bits, no TCP) with its log in FOLDER, adds it to the caller's list `started`,
# which the caller's cleanup() stops, and sets `display` to its number. When the server does not
# start within 20 s, returns 1 with the reason in `xvfb_fault`.
# shellcheck disable=SC2034  # display and xvfb_fault are the caller's
start_xvfb() {
  local folder="$1" pid
  display=""
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" \
    >/dev/null 2>"$folder/xvfb.log" &
  pid=$!
  started+=("$pid")
  for _ in $(seq 400); do
    grep -q . "$folder/display" 2>/dev/null && break
    if ! kill -0 "$pid" 2>/dev/null; then
      xvfb_fault="Xvfb did not start: $(tail -n 1 "$folder/xvfb.log")"
      # A full folder cuts the server's own log short, the reason with it.
      [ "$(stat -f -c %a "$folder")" -gt 0 ] ||
        xvfb_fault="Xvfb did not start: No space left on device in $folder"
      return 1
    fi
    sleep 0.05
  done
  display=$(head -n 1 "$folder/display")
  xvfb_fault="Xvfb did not start within 20 s"
  [ -n "$display" ]
}
