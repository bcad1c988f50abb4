#!/bin/sh
# Runs a test executable on an X display of its own (Xvfb, one 1920 x 1080 screen) with Qt's
# xcb platform in place of the offscreen one, for what needs a real display server: the
# video window's players drawing through Qt Multimedia. Xvfb picks a free display number
# itself, so tests run side by side; it ends with the test.
set -eu
fdfile=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$fdfile" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fdfile"' EXIT INT TERM
# Xvfb writes the display number once it accepts clients.
tries=0
while [ ! -s "$fdfile" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 400 ] || ! kill -0 $xvfb 2>/dev/null; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.025
done
DISPLAY=":$(head -n1 "$fdfile")" QT_QPA_PLATFORM=xcb "$@"
