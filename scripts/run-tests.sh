#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (widget tests on Qt's
# offscreen platform, so no display is needed).
#
# QUILL_SANITIZE_STEP=1 (what .ci/run sets) adds the sanitizer step after the plain suite:
# the foundation's tests and the programming folder's, built in build/asan-ubsan and run
# under AddressSanitizer and UndefinedBehaviorSanitizer. A sanitizer report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup-debian.sh
QUILL_PACKAGES+=("${QUILL_TEST_PACKAGES[@]}")
quill_install_packages
quill_configure default
cmake --build --preset default
ctest --preset default

if [[ "${QUILL_SANITIZE_STEP:-0}" == 1 ]]; then
    quill_configure asan-ubsan
    cmake --build --preset asan-ubsan --target quill_sanitize_step
    ctest --preset asan-ubsan --label-regex "$(<build/asan-ubsan/sanitize-step-labels.txt)"
fi
