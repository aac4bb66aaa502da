#!/usr/bin/env bash
# Starts the stand-alone program under a virtual X display with no audio device, checks
# that it keeps running and shows its editor: a mapped window of the editor's size whose
# middle shows the editor's ground colour. Keeps a screenshot of the screen.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
require_tools Xvfb xwininfo import convert
start_session
home="$scratch"

HOME="$home" DISPLAY="$display" "$program" >"$artefacts/standalone.log" 2>&1 &
app_pid=$!
sleep 6

if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    echo "the stand-alone program exited early with status $?"
    cat "$artefacts/standalone.log"
    exit 1
fi

screenshot "$artefacts/standalone.png"
read -r left top width height state <<<"$(window_geometry)"

kill "$app_pid"
wait "$app_pid" 2>/dev/null

if [ "$state" != "IsViewable" ]; then
    echo "no mapped window named Vorlans"
    exit 1
fi

# The editor opens at 1332 x 900; the window adds its title bar and frame.
if [ "$width" -lt 1332 ] || [ "$width" -gt 1372 ] || [ "$height" -lt 900 ] || [ "$height" -gt 980 ]; then
    echo "the window is ${width} x ${height}, not the editor's 1332 x 900 with a frame"
    exit 1
fi

middle=$(pixel "$artefacts/standalone.png" $(( left + width / 2 )) $(( top + height / 2 )))

if [ "$middle" != "#0B0B0A" ]; then
    echo "the middle of the window shows $middle, not the editor's ground colour"
    exit 1
fi

if ! grep -q 'name="showTooltips"' "$home/.config/Vorlans/Vorlans.settings" 2>/dev/null; then
    echo "the editor wrote no settings file"
    exit 1
fi

echo "the stand-alone program ran for 6 s and showed its editor in a ${width} x ${height} window"
exit 0
