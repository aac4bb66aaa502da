#!/usr/bin/env bash
# Builds the benchmarks in a separate Release folder and runs them. Extra arguments go to
# Google Benchmark, e.g. bench/run.sh --benchmark_filter=filter
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${VORLANS_BENCH_JOBS:-4}"
cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORLANS_BUILD_BENCHMARKS=ON -DVORLANS_BUILD_TESTS=OFF
cmake --build build-bench --target VorlansBenchmarks --parallel "$jobs"
./build-bench/VorlansBenchmarks --benchmark_counters_tabular=true "$@"
