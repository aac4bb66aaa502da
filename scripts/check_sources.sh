#!/usr/bin/env bash
# Compiles each of the program's source files (source/) on its own, syntax only, with the flags
# and the precompiled header of a built folder (default build-tests). The build compiles them
# in batches of one folder, where a file leans on whatever the files before it in its batch
# included: a missing include shows here rather than on the day someone builds one file.
#
#   bash scripts/check_sources.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build-tests}" && pwd)

# The command that compiles one of the library's batches, without the compiler launcher and
# with its output, dependency file and batch taken off the end: what is left takes a file.
commands=$(cd "$build" && ninja -t commands Vorlans)
batch=$(awk '/ -c .*\/CMakeFiles\/Vorlans\.dir\/Unity\/unity_[^ ]*\.cxx$/ { print; exit }' <<<"$commands")
[ -n "$batch" ] || {
    echo "check_sources: $build holds no batch of the library's sources (a build with -DVORLANS_UNITY_BUILD=OFF checks each file already)" >&2
    exit 1
}
compile=$(sed -E 's#^.*ccache ##; s# -MD -MT .*$##' <<<"$batch")

# The stand-alone program's application object compiles on its own in the build already.
mapfile -t files < <(find source -name '*.cpp' ! -path 'source/ui/standalone/StandaloneApplication.cpp' | sort)

export compile root build
check_one() {
    local output
    if ! output=$(cd "$build" && eval "$compile -w -fsyntax-only \"$root/$1\"" 2>&1); then
        printf 'check_sources: %s does not compile on its own:\n%s\n' "$1" "$(grep -m 20 'error' <<<"$output")"
        return 1
    fi
}
export -f check_one

status=0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -I{} bash -c 'check_one "$1"' _ {} || status=1

if [ "$status" -eq 0 ]; then
    echo "check_sources: each of ${#files[@]} files compiles on its own"
fi
exit "$status"
