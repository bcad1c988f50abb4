#!/usr/bin/env bash
# Installs what is missing, builds the desk, puts it into its program folder and starts it
# there.
#
# The program folder is the executable's folder: shows, sequences, profiles, palettes and
# quillmora.ini live in it. So that a clean build (or deleting build/) never takes a show
# with it, the desk runs from a folder of its own outside the source tree:
# $QUILLMORA_HOME, or ~/Quillmora when that is not set. Each run copies the freshly built
# executable there and adds the shipped files that are missing; files already in the
# folder (the operator's shows, profiles and settings) are never overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup-debian.sh
quill_install_packages
quill_configure default
cmake --build --preset default --target quillmora

home="${QUILLMORA_HOME:-$HOME/Quillmora}"
mkdir -p "$home"
# install replaces the file instead of writing into it, so a desk still running from the
# old executable keeps running.
# The desk's two libraries go beside it, where the executable looks first.
for lib in build/default/src/libquillmora_*.so; do
    [[ -e "$lib" ]] && install -m 644 "$lib" "$home/"
done
install -m 755 build/default/src/quillmora "$home/quillmora"
cp -R -n resources/. "$home/"
echo "Quillmora program folder: $home"
cd "$home"
exec "$home/quillmora" "$@"
