#!/usr/bin/env bash
# Builds the tests of the audio path and of the readers of what hosts and users hand over, and
# the fuzz targets, with clang under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan, runs those tests there, then the fuzz run (scripts/fuzz.sh). Any sanitizer
# report, crash or hang fails. The editor's painting tests (tests/ui/frame, views, widgets and
# the rest of ui/look) run in the Release suite only (scripts/test.sh).
#
#   bash scripts/sanitize.sh [build|run]
#
# build only configures and builds; run only runs the tests and the fuzz run of a build made
# before; without either, both.
set -euo pipefail
cd "$(dirname "$0")/.."

step="${1:-all}"
case "$step" in
    all | build | run) ;;
    *) echo "usage: scripts/sanitize.sh [build|run]" >&2; exit 2 ;;
esac

jobs="$(nproc)"
llvm_bin=/usr/lib/llvm-14/bin

# The folders and files under tests/ that run instrumented: the processor through its
# AudioProcessor interface, the engine and its blocks, the presets, the shared readers, and the
# readers of user presets, themes, the settings file and preview pictures. One a line.
folders=(
    support
    dsp
    processor
    presets
    shared
    ui/presets
    ui/themes
    ui/wiring
    ui/look/ThemeDocumentTest.cpp
    ui/look/ColourThemesTest.cpp
    ui/views/browser/PreviewPngTest.cpp
)

fuzz_targets=(FuzzStateReader FuzzPresetDocument FuzzProcessBlock FuzzUserPreset FuzzThemeReader FuzzSettingsReader
    FuzzPrivateData FuzzPreviewImage FuzzWrittenReadsBack)

if [ "$step" != run ]; then
    bash scripts/setup.sh
    # A new build folder uses Ninja, which starts a target's files before the libraries it links
    # are done and so keeps every core busy; a folder made earlier keeps its generator.
    export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

    # One process per test suite: an instrumented process's start and leak check cost more than
    # most tests.
    CC="$llvm_bin/clang" CXX="$llvm_bin/clang++" cmake -B build-asan \
        -DCMAKE_BUILD_TYPE=Release \
        -DVORLANS_BUILD_TESTS=ON \
        -DVORLANS_SANITIZE=address,undefined \
        -DVORLANS_BUILD_FUZZERS=ON \
        -DVORLANS_TESTS_PER_SUITE=ON \
        "-DVORLANS_TEST_FOLDERS=$(IFS=';'; echo "${folders[*]}")"
    cmake --build build-asan --parallel "$jobs" --target VorlansTests "${fuzz_targets[@]}"
fi

if [ "$step" != build ]; then
    export ASAN_SYMBOLIZER_PATH="$llvm_bin/llvm-symbolizer"
    export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

    (cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 600)

    bash scripts/fuzz.sh build-asan
fi
