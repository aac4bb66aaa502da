#!/usr/bin/env bash
# Builds the test suite and the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan, runs the suite there, then the fuzz run
# (scripts/fuzz.sh). Any sanitizer report, crash or hang fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs="$(nproc)"
llvm_bin=/usr/lib/llvm-14/bin

# These look at the built deliverables, which this pass does not build.
deliverables='PreviewLookup.TheStandaloneProgramFindsEveryFactoryPreview:PreviewLookup.TheVst3ModuleFindsEveryFactoryPreviewInsideItsBundle:PreviewLookup.ACopiedVst3BundleStillFindsItsPreviews'

# One process per test suite: an instrumented process's start and leak check cost more than
# most tests.
CC="$llvm_bin/clang" CXX="$llvm_bin/clang++" cmake -B build-asan \
    -DCMAKE_BUILD_TYPE=Release \
    -DVORLANS_BUILD_TESTS=ON \
    -DVORLANS_SANITIZE=address,undefined \
    -DVORLANS_BUILD_FUZZERS=ON \
    -DVORLANS_TESTS_PER_SUITE=ON \
    "-DVORLANS_TESTS_EXCLUDED=$deliverables"
cmake --build build-asan --parallel "$jobs" --target VorlansTests FuzzStateReader FuzzPresetDocument FuzzProcessBlock \
    FuzzUserPreset FuzzThemeReader FuzzSettingsReader

export ASAN_SYMBOLIZER_PATH="$llvm_bin/llvm-symbolizer"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

(cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 600)

bash scripts/fuzz.sh build-asan
