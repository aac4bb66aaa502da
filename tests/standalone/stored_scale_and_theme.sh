#!/usr/bin/env bash
# The stand-alone program restarted with a light theme and the largest scale stored, on a
# 1600 x 1200 screen: the window shrinks to a scale that fits the screen, frame included,
# and the page shows the light theme's colours from the first picture on, dropdown texts
# included. Keeps the screenshot.
set -u
program="$1"
artefacts="$2"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
mkdir -p "$artefacts"

require_tools Xvfb xwininfo import convert
start_session
home="$scratch/home"
mkdir -p "$home/.config/Vorlans"
cat >"$home/.config/Vorlans/Vorlans.settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="displayScale" val="1.5"/>
  <VALUE name="themeName" val="palvoEraDay"/>
</PROPERTIES>
EOF

HOME="$home" DISPLAY="$display" "$program" >"$artefacts/standalone-stored-scale.log" 2>&1 &
app_pid=$!

wait_for_window || { echo "no window named Vorlans"; exit 1; }

# The editor settles on the largest scale whose window fits: 1332 x 900 here, as 1665 x
# 1125 with a frame is wider than the screen.
fits=""
for _ in $(seq 100); do
    read -r left top width height state <<<"$(window_geometry)"
    if [ "$state" = "IsViewable" ] && [ "$width" -le 1600 ] && [ "$height" -le 1200 ] && [ "$width" -ge 1332 ] \
       && [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $(( left + width )) -le 1600 ] && [ $(( top + height )) -le 1200 ]; then
        fits=yes
        break
    fi
    sleep 0.1
done

[ -n "$fits" ] || { echo "the window is ${width} x ${height} at ${left}, ${top}: not inside the 1600 x 1200 screen"; exit 1; }

# Two ticks of the editor's timer for the repaint.
sleep 0.5
screenshot "$artefacts/standalone-stored-light-theme.png"
read -r x y <<<"$(editor_origin)"

kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""

ground=$(pixel "$artefacts/standalone-stored-light-theme.png" $(( x + 8 )) $(( y + 8 )))
[ "$ground" = "#E5DAC0" ] || { echo "the editor's corner shows $ground, not the light theme's ground"; exit 1; }

# The filter card's model dropdown (1332 x 900 design pixels at scale 1): its text must be
# dark ink on the light control fill, not JUCE's near-white.
dropdown=$(convert "$artefacts/standalone-stored-light-theme.png" -crop "90x22+$(( x + 410 ))+$(( y + 468 ))" \
           -colorspace Gray -format '%[fx:minima]' info:)
awk -v d="$dropdown" 'BEGIN { exit !(d < 0.35) }' \
    || { echo "the filter model's dropdown has no dark text (darkest grey $dropdown)"; exit 1; }

echo "the window fits the screen at ${width} x ${height} and opens in the stored light theme"
exit 0
