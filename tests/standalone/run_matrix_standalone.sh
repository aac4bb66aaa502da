#!/usr/bin/env bash
# Drives the modulation matrix of the stand-alone program with a real pointer under a
# virtual X display: the footer's MATRIX button opens the slide-out (slot 1 of the default
# preset shows its velocity dot), the clear button of row 1 turns that slot off, and the
# source pill of row 2 opens the source menu, whose sixth item (LFO 1) the keys choose, and
# the slide-out's close button returns to the synth page. Keeps a screenshot of each step.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
require_tools Xvfb xwininfo xdotool import convert
start_session
home="$scratch"

HOME="$home" DISPLAY="$display" "$program" >"$artefacts/standalone-matrix.log" 2>&1 &
app_pid=$!
sleep 6

if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "the stand-alone program exited early"
    exit 1
fi

[ -n "$(window_geometry)" ] || { echo "no window named Vorlans"; exit 1; }
read -r ex ey <<<"$(editor_origin)"

# Design coordinates at scale 1: the footer's MATRIX button, row 1's source dot and clear
# button, the slide-out's close button.
matrix_button=(125 829)
button_fill=(40 812)
row1_dot=(125 420)
row1_clear=(1254 420)
row2_pill=(178 516)
row2_dot=(125 516)
close_button=(1270 346)

click() {
    DISPLAY="$display" xdotool mousemove $(( ex + $1 )) $(( ey + $2 )) click 1
    sleep 1
}

shot() {
    screenshot "$artefacts/$1"
}

# shot_until FILE COLOUR X Y: screenshots until the design point shows the colour, for up to
# 5 s (a loaded machine can take a while to repaint); the last screenshot stays.
shot_until() {
    for _ in $(seq 10); do
        shot "$1"
        [ "$(design_pixel "$1" "$3" "$4")" = "$2" ] && return 0
        sleep 0.5
    done
}

# design_pixel FILE X Y: the colour at a design point of a screenshot in the artefacts.
design_pixel() {
    pixel "$artefacts/$1" $(( ex + $2 )) $(( ey + $3 ))
}

shot standalone-matrix-closed.png
closed_button=$(design_pixel standalone-matrix-closed.png "${button_fill[@]}")

click "${matrix_button[@]}"
shot standalone-matrix-open.png
open_button=$(design_pixel standalone-matrix-open.png "${button_fill[@]}")
dot=$(design_pixel standalone-matrix-open.png "${row1_dot[@]}")

if [ "$open_button" = "$closed_button" ]; then
    echo "the MATRIX button did not turn on ($open_button)"
    exit 1
fi

if [ "$dot" != "#F2F4E8" ]; then
    echo "row 1 shows $dot where the velocity dot of the default preset belongs"
    exit 1
fi

click "${row1_clear[@]}"
shot standalone-matrix-cleared.png
cleared=$(design_pixel standalone-matrix-cleared.png "${row1_dot[@]}")

if [ "$cleared" = "#F2F4E8" ]; then
    echo "row 1 still shows the velocity dot after its clear button"
    exit 1
fi

click "${row2_pill[@]}"
DISPLAY="$display" xdotool key Down Down Down Down Down Down Return
sleep 1
shot_until standalone-matrix-lfo.png "#C8F500" "${row2_dot[@]}"
lfo=$(design_pixel standalone-matrix-lfo.png "${row2_dot[@]}")

if [ "$lfo" != "#C8F500" ]; then
    echo "row 2 shows $lfo where the LFO 1 dot belongs after choosing it from the source menu"
    exit 1
fi

click "${close_button[@]}"
shot_until standalone-matrix-reclosed.png "$closed_button" "${button_fill[@]}"
reclosed_button=$(design_pixel standalone-matrix-reclosed.png "${button_fill[@]}")

if [ "$reclosed_button" != "$closed_button" ]; then
    echo "the close button left the MATRIX button on ($reclosed_button)"
    exit 1
fi

if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "the stand-alone program exited while the matrix was used"
    exit 1
fi

echo "the matrix opened from the footer, cleared slot 1 and closed again"
exit 0
