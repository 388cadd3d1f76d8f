#!/usr/bin/env bash
# scripts/static_server.py (which scripts/serve-web.sh runs) against hostile or careless use: a
# port in use gives one line and status 2, and so does a bad or empty port given to serve-web.sh;
# a request for a path with a NUL in it gets 400, and the server's log holds no traceback, nor
# does it for a client that hangs up before the reply's end.
#   static_server_test.sh SOURCE_DIR
set -uo pipefail
source_dir="$1"
server="$source_dir/scripts/static_server.py"
work=$(mktemp -d)
server_pid=""
trap '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/script_checks.sh
. "$source_dir/tests/scripts/script_checks.sh"

mkdir "$work/site"
echo page >"$work/site/index.html"
# Port 0: the system picks a free one, which the server's first line names once it listens.
exec {announced}< <(exec python3 "$server" 0 "$work/site" 2>"$work/server.log")
server_pid=$!
read -r line <&"$announced"
port=$(sed -n 's|^Serving .* at http://127\.0\.0\.1:\([0-9]*\)/ (Ctrl-C stops)$|\1|p' <<<"$line")
check "the server says where it listens" [ -n "$port" ]

check "a port in use gives one line and status 2" \
  fails_with_one_line 2 python3 "$server" "$port" "$work/site"
for port_given in "" 0 65536 abc; do
  check "serve-web.sh '$port_given' gives one line and status 2" \
    fails_with_one_line 2 "$source_dir/scripts/serve-web.sh" "$port_given"
done

# status_of PATH: the status code of a GET for PATH, sent as it is.
status_of() {
  local connection reply
  exec {connection}<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET %s HTTP/1.0\r\n\r\n' "$1" >&"$connection"
  read -r _ reply _ <&"$connection"
  cat <&"$connection" >/dev/null
  exec {connection}>&-
  echo "$reply"
}
check "a path with a NUL gets 400" [ "$(status_of '/index.html%00.png')" = 400 ]
check "a malformed request line gets 400" [ "$(status_of '/a b c')" = 400 ]
check "the server still serves" [ "$(status_of /index.html)" = 200 ]
# A client gone before the reply: the reply meets a closed connection.
hang_up() {
  local connection
  exec {connection}<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET /index.html HTTP/1.0\r\n\r\n' >&"$connection"
  exec {connection}>&-
}
for _ in 1 2 3; do hang_up; done
check "the server still serves after clients hung up" [ "$(status_of /index.html)" = 200 ]
no_traceback() {
  ! grep -q Traceback "$work/server.log"
}
check "no traceback in the server's log" no_traceback

[ "$failures" -eq 0 ]
