#!/usr/bin/env bash
# Starts the real program on a virtual X display in a directory with a known parameter
# file, finds its window by title, checks its client size, types one digit into the
# focused b field and waits for the file to follow. Everything it starts is ended on exit;
# every wait is bounded.
set -euo pipefail
source "$(dirname "$0")/../tools/virtual-display.sh"
program=$1
title='Tramvelo (parametric programming)'

for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh run test"; exit 1; }
done

tmp=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

start_virtual_display "$tmp" || exit 1
export DISPLAY="$xvfb_display"
export QT_QPA_PLATFORM=xcb

mkdir "$tmp/work"
printf '200,300,3000\r\n400,25\r\n' >"$tmp/work/default.txt"
(cd "$tmp/work" && exec "$program") >"$tmp/app.log" 2>&1 &
app_pid=$!

find_window() {
    kill -0 "$app_pid" 2>/dev/null || { echo "the program ended"; cat "$tmp/app.log"; exit 1; }
    wid=$(xdotool search --onlyvisible --name "^${title//[()]/\\&}\$" 2>/dev/null | head -n1)
    [ -n "$wid" ]
}
wid=
wait_for 20 find_window || { echo "no window titled '$title'"; cat "$tmp/app.log"; exit 1; }

info=$(xwininfo -id "$wid")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
echo "window $wid: ${width}x${height}"
[ "$width" = 379 ] && [ "$height" = 288 ] || { echo "client area is not 379x288"; exit 1; }

# The b field has the focus: one more digit makes b = 2005 and rewrites the file.
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.3
xdotool type --delay 50 5
expected=$(printf '2005,300,3000\r\n400,25\r\n')
file_follows() { [ "$(cat "$tmp/work/default.txt")" = "$expected" ]; }
wait_for 10 file_follows || {
    echo "the file did not follow the keystroke:"
    od -c "$tmp/work/default.txt"
    exit 1
}

kill "$app_pid"
wait_for 10 bash -c "! kill -0 $app_pid 2>/dev/null" || { echo "the program did not end"; exit 1; }
app_pid=
echo "smoke test passed"
