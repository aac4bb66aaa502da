#!/usr/bin/env bash
# Checks the floors of the includes, builds everything with the tests (Release) and runs the
# whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# No file includes one of a higher floor (source/README.md).
python3 scripts/check_floors.py
cmake -B build-tests -DCMAKE_BUILD_TYPE=Release -DVORLANS_BUILD_TESTS=ON
cmake --build build-tests --parallel "$(nproc)"
cd build-tests
ctest --output-on-failure --parallel "$(nproc)" "$@"
