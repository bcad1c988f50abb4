#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (widget tests on Qt's
# offscreen platform, so no display is needed).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup-debian.sh
QUILL_PACKAGES+=("${QUILL_TEST_PACKAGES[@]}")
quill_install_packages
quill_configure default
cmake --build --preset default
ctest --preset default
