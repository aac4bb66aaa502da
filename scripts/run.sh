#!/usr/bin/env bash
# Builds the stand-alone program and the VST3 module (Release) and launches the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -B build -DCMAKE_BUILD_TYPE=Release -DVORLANS_BUILD_TESTS=OFF
cmake --build build --parallel "$(nproc)" --target Vorlans_Standalone Vorlans_VST3
exec build/Vorlans_artefacts/Release/Standalone/Vorlans "$@"
