#!/usr/bin/env bash
# Starts the stand-alone program under a virtual X display with no audio device,
# checks that it keeps running, and keeps a screenshot of its window.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }

display=":$(( 90 + RANDOM % 400 ))"
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$app_pid" 2>/dev/null; kill "$xvfb_pid" 2>/dev/null' EXIT
sleep 1

home=$(mktemp -d)
HOME="$home" DISPLAY="$display" "$program" >"$artefacts/standalone.log" 2>&1 &
app_pid=$!
sleep 6

if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    echo "the stand-alone program exited early with status $?"
    cat "$artefacts/standalone.log"
    exit 1
fi

if command -v import >/dev/null; then
    DISPLAY="$display" import -window root "$artefacts/standalone.png" 2>/dev/null || true
fi

kill "$app_pid"
wait "$app_pid" 2>/dev/null
rm -rf "$home"
echo "the stand-alone program ran for 6 s"
exit 0
