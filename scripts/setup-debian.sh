#!/usr/bin/env bash
# Installs the Debian 12 packages the desk builds with, when any is missing, and
# configures the build folder once. Sourced by run-desk.sh and run-tests.sh.
set -euo pipefail

QUILL_PACKAGES=(
    g++ cmake ninja-build pkg-config   # compiler and build
    qt6-base-dev libgl-dev             # Qt Core, Gui, Widgets, Network, Test (Gui needs the GL headers)
    qt6-multimedia-dev                 # audio input and the media window
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good   # Qt Multimedia's back end: the video window's files
    libftdi1-dev                       # USB-DMX interfaces
    librtmidi-dev                      # MIDI in and out
    libsodium-dev                      # the web remote's codes, kept as password hashes; the update's signature
    libqrencode-dev                    # the web remote's address as a QR code for phones
    libgtest-dev libgmock-dev          # tests
    libbenchmark-dev                   # benchmarks
    clang-format                       # the layout of the sources (tools/format-sources, the format-check test)
)
# What only the tests need: a browser for the web remote's own page, the tools that give
# that test a network namespace of its own, and an X display for the video window's real
# playback and for the program whose display ends under it (also under Qt's GTK platform
# theme, which Debian's Qt recommends), with two monitors made by xrandr for the full-screen
# test (tests/support/xvfb.sh, tests/support/xvfb-two-monitors.sh).
QUILL_TEST_PACKAGES=(chromium iproute2 util-linux xvfb x11-xserver-utils qt6-gtk-platformtheme)
# What only tools/measure-run needs: an X display, xdotool for the operator's clicks of
# its Programming Mode and 3-D view runs (and the OK on the start-up notices), and the X
# libraries it counts the 3-D view's frames through (the server's damage reports).
QUILL_MEASURE_PACKAGES=(xvfb xdotool libx11-6 libxdamage1)
# What only the fuzz preset needs (tools/run-fuzz): clang with libFuzzer and the sanitizers'
# runtime.
QUILL_FUZZ_PACKAGES=(clang)
# What only tools/docs-screenshots needs: an X display with a window manager, xdotool for
# the walk's clicks, and ImageMagick to cut and shrink the pictures (xwininfo finds windows).
QUILL_DOCS_PACKAGES=(xvfb openbox xdotool imagemagick x11-utils iproute2 util-linux)

quill_missing_packages() {
    local missing=()
    for p in "${QUILL_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

quill_install_packages() {
    local missing
    missing=$(quill_missing_packages)
    [[ -z "$missing" ]] && return 0
    echo "Installing: $missing"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}

quill_configure() {
    local preset="$1"
    local dir="build/$preset"
    if [[ ! -f "$dir/build.ninja" ]]; then
        cmake --preset "$preset"
    fi
}
