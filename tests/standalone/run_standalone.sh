#!/usr/bin/env bash
# Starts the stand-alone program under a virtual X display with no audio device, checks
# that it keeps running and shows its editor: a mapped window of the editor's size whose
# middle shows the editor's ground colour. Keeps a screenshot of the screen.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

for tool in Xvfb xwininfo import convert; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

# A free display well away from :0, which JUCE falls back to when DISPLAY is unset: the
# headless tests running beside this one must not find a server there. Xvfb writes the
# number to fd 3 once it accepts clients; a number another run took makes it exit, and
# another is tried.
home=$(mktemp -d)
app_pid=""
xvfb_pid=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null; rm -rf "$home"' EXIT
display=""

for _ in $(seq 20); do
    number=$(( 100 + RANDOM % 900 ))
    [ -e "/tmp/.X$number-lock" ] && continue
    rm -f "$home/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
    xvfb_pid=$!

    for _ in $(seq 100); do
        [ -s "$home/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done

    if [ -s "$home/display" ]; then
        display=":$number"
        break
    fi

    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done

if [ -z "$display" ]; then
    echo "Xvfb did not start"
    exit 1
fi

HOME="$home" DISPLAY="$display" "$program" >"$artefacts/standalone.log" 2>&1 &
app_pid=$!
sleep 6

if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    echo "the stand-alone program exited early with status $?"
    cat "$artefacts/standalone.log"
    exit 1
fi

DISPLAY="$display" import -window root "$artefacts/standalone.png" 2>/dev/null
window=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | awk '/"Vorlans": \(/ { print $1; exit }')
info=$( [ -n "$window" ] && DISPLAY="$display" xwininfo -id "$window" 2>/dev/null)

field() { awk -F: -v name="$1" '$1 ~ name { gsub(/ /, "", $2); print $2; exit }' <<<"$info"; }
width=$(field "^  Width")
height=$(field "^  Height")
left=$(field "Absolute upper-left X")
top=$(field "Absolute upper-left Y")
state=$(field "Map State")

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

middle=$(convert "$artefacts/standalone.png" -crop "1x1+$(( left + width / 2 ))+$(( top + height / 2 ))" -depth 8 txt:- \
         | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1)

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
