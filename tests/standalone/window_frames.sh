#!/usr/bin/env bash
# Runs the window frame checks (WindowFramesApp.cpp) on a virtual X display of their own: the
# program checks and says what it found; its exit status is the test's.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
require_tools Xvfb
start_session

HOME="$scratch" DISPLAY="$display" timeout 100 "$program" >"$artefacts/window-frames.log" 2>&1
status=$?
cat "$artefacts/window-frames.log"
exit "$status"
