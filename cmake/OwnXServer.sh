#!/usr/bin/env bash
# OwnXServer.sh WxHxD PROGRAM [ARGS...]: runs PROGRAM on an X server of its own. The server picks
# a free display itself (-displayfd) and holds its lock before it says which, so two runs started
# together (another test program, a journey, a second checkout's tests) never draw into one server,
# as two `xvfb-run -a` can when both take the same free number.
set -u
screen="$1"
shift
said=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$said" 2>/dev/null &
server=$!
for _ in $(seq 1 200); do
    grep -q '^[0-9][0-9]*$' "$said" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
display=$(head -n 1 "$said")
rm -f "$said"
if ! [[ "$display" =~ ^[0-9]+$ ]]; then
    echo "OwnXServer: the X server did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
