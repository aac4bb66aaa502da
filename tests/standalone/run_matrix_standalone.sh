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

for tool in Xvfb xwininfo xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

home=$(mktemp -d)
app_pid=""
xvfb_pid=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null; rm -rf "$home"' EXIT
display=""

# A free display well away from :0 (see run_standalone.sh).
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

[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }

HOME="$home" DISPLAY="$display" "$program" >"$artefacts/standalone-matrix.log" 2>&1 &
app_pid=$!
sleep 6

if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "the stand-alone program exited early"
    exit 1
fi

window=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | awk '/"Vorlans": \(/ { print $1; exit }')
[ -n "$window" ] || { echo "no window named Vorlans"; exit 1; }
info=$(DISPLAY="$display" xwininfo -id "$window" 2>/dev/null)

field() { awk -F: -v name="$1" '$1 ~ name { gsub(/ /, "", $2); print $2; exit }' <<<"$info"; }
width=$(field "^  Width")
height=$(field "^  Height")
left=$(field "Absolute upper-left X")
top=$(field "Absolute upper-left Y")

# The editor fills the window below its title bar, inside an even frame.
frame=$(( (width - 1332) / 2 ))
ex=$(( left + frame ))
ey=$(( top + height - 900 - frame ))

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
    DISPLAY="$display" import -window root "$artefacts/$1" 2>/dev/null
}

pixel() {
    convert "$artefacts/$1" -crop "1x1+$(( ex + $2 ))+$(( ey + $3 ))" -depth 8 txt:- \
        | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}

shot standalone-matrix-closed.png
closed_button=$(pixel standalone-matrix-closed.png "${button_fill[@]}")

click "${matrix_button[@]}"
shot standalone-matrix-open.png
open_button=$(pixel standalone-matrix-open.png "${button_fill[@]}")
dot=$(pixel standalone-matrix-open.png "${row1_dot[@]}")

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
cleared=$(pixel standalone-matrix-cleared.png "${row1_dot[@]}")

if [ "$cleared" = "#F2F4E8" ]; then
    echo "row 1 still shows the velocity dot after its clear button"
    exit 1
fi

click "${row2_pill[@]}"
DISPLAY="$display" xdotool key Down Down Down Down Down Down Return
sleep 1
shot standalone-matrix-lfo.png
lfo=$(pixel standalone-matrix-lfo.png "${row2_dot[@]}")

if [ "$lfo" != "#C8F500" ]; then
    echo "row 2 shows $lfo where the LFO 1 dot belongs after choosing it from the source menu"
    exit 1
fi

click "${close_button[@]}"
shot standalone-matrix-reclosed.png
reclosed_button=$(pixel standalone-matrix-reclosed.png "${button_fill[@]}")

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
