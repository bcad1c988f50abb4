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
#
# The desk an operator runs is the optimised build (the release preset), the one its
# figures are measured on: a Debug build takes two to three times the processor, shows the
# 3-D view at a third of its frame rate and lets ticks run late while it is open.
# QUILL_DESK_PRESET=default starts the Debug build the tests use instead, for a developer
# with a debugger.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup-debian.sh
quill_install_packages
preset="${QUILL_DESK_PRESET:-release}"
quill_configure "$preset"
cmake --build --preset "$preset" --target quillmora

home="${QUILLMORA_HOME:-$HOME/Quillmora}"
mkdir -p "$home"
# install replaces the file instead of writing into it, so a desk still running from the
# old executable keeps running.
# The media module always goes beside the executable, where the desk looks for it, and
# the desk's two libraries with it where the build shares them (every preset but
# release, which links them in).
for lib in "build/$preset/src/"libquillmora_*.so; do
    [[ -e "$lib" ]] && install -m 644 "$lib" "$home/"
done
install -m 755 "build/$preset/src/quillmora" "$home/quillmora"
# Libraries a shared build left there before would only mislead whoever looks into the
# folder; they go once the executable that does without them is in place.
for stale in foundation desk; do
    [[ -e "build/$preset/src/libquillmora_$stale.so" ]] || rm -f "$home/libquillmora_$stale.so"
done
cp -R -n resources/. "$home/"
echo "Quillmora program folder: $home"
cd "$home"
exec "$home/quillmora" "$@"
