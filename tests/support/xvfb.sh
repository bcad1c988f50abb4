#!/bin/sh
# Runs a test executable on an X display of its own with Qt's xcb platform in place of the
# offscreen one, for what needs a real display server: the video window's players drawing
# through Qt Multimedia. Xvfb picks a free display number itself, so tests run side by
# side; it ends with the test.
#
# One 1920 x 1080 screen, or with QUILL_XVFB_MONITORS=two (tests/support/xvfb-two-monitors.sh)
# two monitors side by side as Qt's xcb platform sees them: a 1920 x 1080 one at 0,0 (the
# primary) and a 1280 x 1024 one at 1920,0. Xvfb's Xinerama puts every screen at 0,0, and
# Qt reads the monitors from RandR, so that display is one 3200 x 1080 screen split into
# two RandR monitors (xrandr --setmonitor). -noreset keeps them: Xvfb forgets them when its
# last client leaves, as it does between the xrandr calls and the test.
# The root window is black (-br), so what a test reads back outside its windows is dark.
set -eu
size=1920x1080x24
[ "${QUILL_XVFB_MONITORS:-one}" = two ] && size=3200x1080x24
fdfile=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -noreset -br -screen 0 "$size" 3>"$fdfile" 2>/dev/null &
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
DISPLAY=":$(head -n1 "$fdfile")"
export DISPLAY
if [ "${QUILL_XVFB_MONITORS:-one}" = two ]; then
    # Sizes in millimetres for 96 dots an inch.
    xrandr --setmonitor QuillFirst 1920/508x1080/286+0+0 screen >/dev/null
    xrandr --setmonitor QuillSecond 1280/339x1024/271+1920+0 none >/dev/null
fi
QT_QPA_PLATFORM=xcb "$@"
