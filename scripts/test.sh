#!/usr/bin/env bash
# Builds everything with the tests (Release) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -B build-tests -DCMAKE_BUILD_TYPE=Release -DVORLANS_BUILD_TESTS=ON
cmake --build build-tests --parallel "$(nproc)"
cd build-tests
ctest --output-on-failure --parallel "$(nproc)" "$@"
