#!/usr/bin/env bash
# The stand-alone program on a 1920 x 1200 screen, its window placed at (293, 136) at scale
# 1.0, where 125 % fits the screen but a window grown from its top-left corner would run off
# it. Ctrl and '=', and the settings panel's 125 % button, both keep the whole window on the
# screen, moved no further than it takes; then a theme chosen from the panel's list reaches
# the window's own title bar at once. Keeps the screenshots.
set -u
program="$1"
artefacts="$2"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
mkdir -p "$artefacts"

screen_width=1920
screen_height=1200
screen_size="${screen_width}x${screen_height}"
placed_x=293
placed_y=136

require_tools Xvfb xwininfo xdotool import convert
start_session
home="$scratch/home"
mkdir -p "$home/.config/Vorlans"
cat >"$home/.config/Vorlans/Vorlans.settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="displayScale" val="1.0"/>
  <VALUE name="themeName" val="dark"/>
  <VALUE name="windowX" val="$placed_x"/>
  <VALUE name="windowY" val="$placed_y"/>
</PROPERTIES>
EOF

fail() {
    echo "$1"
    screenshot "$artefacts/standalone-scale-up-failed.png"
    exit 1
}

# wait_for_width MIN MAX: waits up to 15 s for the viewable window to be that wide.
wait_for_width() {
    for _ in $(seq 150); do
        read -r left top width height state <<<"$(window_geometry)"
        [ "$state" = "IsViewable" ] && [ "$width" -ge "$1" ] && [ "$width" -le "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_place X Y: waits up to 15 s for the window's top-left corner to be there.
wait_for_place() {
    for _ in $(seq 150); do
        read -r left top _ <<<"$(window_geometry)"
        [ "$left" = "$1" ] && [ "$top" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# The editor (1332 x 900 design pixels at SCALE) sits at the bottom of the window inside an
# even frame, below the title bar. editor_point SCALE X Y prints the screen point of a design
# point.
editor_point() {
    read -r left top width height _ <<<"$(window_geometry)"
    awk -v s="$1" -v x="$2" -v y="$3" -v l="$left" -v t="$top" -v w="$width" -v h="$height" 'BEGIN {
        ew = int(1332 * s + 0.5); eh = int(900 * s + 0.5); side = int((w - ew) / 2)
        printf "%d %d\n", l + side + x * s, t + h - eh - side + y * s }'
}

# on_screen WHAT: the whole window lies on the screen, and it moved from where it was placed
# only as far as the screen asks.
on_screen() {
    read -r left top width height _ <<<"$(window_geometry)"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $(( left + width )) -le $screen_width ] \
        && [ $(( top + height )) -le $screen_height ] \
        || fail "$1: the window is ${width} x ${height} at ${left}, ${top}, off the ${screen_size} screen"

    local x=$(( placed_x < screen_width - width ? placed_x : screen_width - width ))
    local y=$(( placed_y < screen_height - height ? placed_y : screen_height - height ))
    [ "$left" -eq "$x" ] && [ "$top" -eq "$y" ] \
        || fail "$1: the window went to ${left}, ${top}; the least move onto the screen is to ${x}, ${y}"
}

# wait_for_pixel X Y COLOUR: waits up to 15 s for the screen point to show the colour.
wait_for_pixel() {
    for _ in $(seq 75); do
        screenshot "$scratch/screen.png"
        [ "$(pixel "$scratch/screen.png" "$1" "$2")" = "$3" ] && return 0
        sleep 0.2
    done
    return 1
}

start_fresh "$program" "$artefacts/standalone-scale-up.log" || fail "the program showed no editor"
wait_for_place $placed_x $placed_y || fail "the window did not open where it was placed: $(window_geometry)"

# 1. Ctrl and '=' from 100 % to 125 %, after a click on empty space in the header.
read -r x y <<<"$(editor_point 1 912 70)"
DISPLAY="$display" xdotool mousemove "$x" "$y" click 1
DISPLAY="$display" xdotool key ctrl+equal
wait_for_width 1665 1705 || fail "Ctrl and '=' did not take the window to 125 %: $(window_geometry)"
on_screen "Ctrl and '='"
screenshot "$artefacts/standalone-scale-up-keys.png"

# Back to 100 %, and to where the window was placed.
DISPLAY="$display" xdotool key ctrl+minus
wait_for_width 1332 1372 || fail "Ctrl and '-' did not bring the window back to 100 %: $(window_geometry)"
DISPLAY="$display" xdotool windowmove "$(window_id)" $placed_x $placed_y
wait_for_place $placed_x $placed_y || fail "the window did not move back: $(window_geometry)"

# 2. The settings button in the header, then the panel's 125 % button.
read -r x y <<<"$(editor_point 1 1152 68)"
DISPLAY="$display" xdotool mousemove "$x" "$y" click 1
read -r x y <<<"$(editor_point 1 889 300)"
wait_for_pixel "$x" "$y" "#55B9FF" || fail "the settings panel did not open (its stripe shows $(pixel "$scratch/screen.png" "$x" "$y"))"

read -r x y <<<"$(editor_point 1 1147 304)"
DISPLAY="$display" xdotool mousemove "$x" "$y" click 1
wait_for_width 1665 1705 || fail "the 125 % button did not take the window to 125 %: $(window_geometry)"
on_screen "the 125 % button"
screenshot "$artefacts/standalone-scale-up-button.png"

# 3. A theme from the panel's list: the title bar (JUCE's own, drawn in the look's colours)
#    changes with the page, without the window being resized. The list opens on a click;
#    Escape closes it and leaves it the keyboard, and Down takes the next theme.
read -r left top width _ <<<"$(window_geometry)"
title_x=$(( left + width / 4 ))
title_y=$(( top + 4 ))
wait_for_pixel $title_x $title_y "#131617" || fail "the title bar is not in the Dark theme's surface colour"

read -r x y <<<"$(editor_point 1.25 1088 498)"
DISPLAY="$display" xdotool mousemove "$x" "$y" click 1
DISPLAY="$display" xdotool key Escape
DISPLAY="$display" xdotool key Down
read -r x y <<<"$(editor_point 1.25 12 450)"
wait_for_pixel "$x" "$y" "#130018" || fail "the list's next theme (Velvet Reactor) did not reach the page"
wait_for_pixel $title_x $title_y "#1F0028" \
    || fail "the title bar kept $(pixel "$scratch/screen.png" $title_x $title_y) after the theme changed"
screenshot "$artefacts/standalone-scale-up-theme.png"

close_and_wait || exit 1
echo "the window stays on the screen at 125 % and its title bar follows the theme"
exit 0
