#!/usr/bin/env bash
# Installs what is missing, builds the desk and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup-debian.sh
quill_install_packages
quill_configure default
cmake --build --preset default --target quillmora
exec build/default/src/quillmora
