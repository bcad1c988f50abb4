#!/bin/sh
# xvfb.sh with two monitors side by side (see there).
QUILL_XVFB_MONITORS=two exec "$(dirname "$0")/xvfb.sh" "$@"
