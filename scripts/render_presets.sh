#!/usr/bin/env bash
# Renders every factory preset (a held note and the bass phrase, 48 kHz) through the processor.
#
#   scripts/render_presets.sh report                 peak, RMS, loudness and worst click of the
#                                                    phrase, controls moved on a held note, and
#                                                    the loudest key of C0 to C6, in a row and as
#                                                    a fresh processor's first note (a few minutes)
#   scripts/render_presets.sh render <folder>        raw float renders into <folder>
#   scripts/render_presets.sh compare <a> <b> [dB]   largest difference per render (default -90 dBFS)
#
# Builds the test tree (Release) first. Keep render folders outside the repository.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build-tests" -DCMAKE_BUILD_TYPE=Release -DVORLANS_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build-tests" --target VorlansRender --parallel "${VORLANS_JOBS:-3}" >/dev/null
tool="$root/build-tests/VorlansRender"

case "${1:-report}" in
    report) "$tool" --report; exec "$tool" --keys ;;
    render) exec "$tool" --render "$(realpath -m "$2")" ;;
    compare) exec "$tool" --compare "$(realpath -m "$2")" "$(realpath -m "$3")" --threshold "${4:--90}" ;;
    *) echo "usage: $0 report | render <folder> | compare <a> <b> [dBFS]" >&2; exit 2 ;;
esac
