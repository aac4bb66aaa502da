#!/usr/bin/env bash
# Redraws presets/previews/*.png, the pictures of the factory presets' sound that the
# browser shows, by playing each preset through the program's own processor. Run it after
# changing the presets (scripts/make_presets.py) or the engine, and commit the images.
#
#     scripts/make_previews.sh [build folder, default build-previews]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$root/build-previews}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLANS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target VorlansPreviewRenderer --parallel "${JOBS:-3}"
rm -f "$root"/presets/previews/*.png
"$build/VorlansPreviewRenderer" "$root/presets/previews"
