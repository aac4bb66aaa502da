#!/usr/bin/env bash
# Checks the floors of the includes, builds everything with the tests (Release) and runs the
# whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# A new build folder uses Ninja, which starts a target's files before the libraries it links
# are done and so keeps every core busy; a folder made earlier keeps its generator.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
# No file includes one of a higher floor (source/README.md).
python3 scripts/check_floors.py
# VORLANS_TESTS_PER_SUITE=ON runs each unit test suite in one process (CI does), rather than each
# test in a process of its own, which starts the program and JUCE once per test.
cmake -B build-tests -DCMAKE_BUILD_TYPE=Release -DVORLANS_BUILD_TESTS=ON \
    "-DVORLANS_TESTS_PER_SUITE=${VORLANS_TESTS_PER_SUITE:-OFF}"
cmake --build build-tests --parallel "$(nproc)"
cd build-tests
ctest --output-on-failure --parallel "$(nproc)" "$@"
