#!/usr/bin/env bash
# Saves user presets through the stand-alone program's real menu and alert windows, under a
# virtual X display driven by xdotool: the preset menu's "Save preset as…", a name typed
# straight into the naming alert, the file that appears, and the question before a second
# name of another preset that shares the file replaces it (answered with Cancel, which keeps
# the file).
set -u
program="$1"
artefacts="$2"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
mkdir -p "$artefacts"

for tool in Xvfb xwininfo xdotool import /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

scratch=$(mktemp -d)
home="$scratch/home"
users="$home/.config/Vorlans/User"
app_pid=""
xvfb_pid=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null; rm -rf "$scratch"' EXIT

fail() {
    echo "$1"
    DISPLAY="$display" import -window root "$artefacts/user-preset-dialogs-failed.png" 2>/dev/null
    ls -la "$users" 2>/dev/null
    exit 1
}

display_name() {
    /usr/bin/python3 -c 'import sys, xml.etree.ElementTree as et; print(et.parse(sys.argv[1]).getroot().get("displayName"))' "$1" 2>/dev/null
}

# window_named NAME: whether a top-level window of that name is mapped.
window_named() {
    DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -q "\"$1\": ("
}

# Right-click on the preset name and pick "Save preset as…", the menu's second item.
save_as() {
    DISPLAY="$display" xdotool mousemove $(( ex + 318 )) $(( ey + 68 )) click 3
    sleep 1
    DISPLAY="$display" xdotool mousemove $(( ex + 315 )) $(( ey + 154 )) click 1

    for _ in $(seq 50); do
        window_named "Save preset" && return 0
        sleep 0.1
    done

    fail "no naming alert after \"Save preset as\""
}

mkdir -p "$home"
start_virtual_display "$scratch" || fail "Xvfb did not start"

HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" "$program" >"$artefacts/user-preset-dialogs.log" 2>&1 &
app_pid=$!

for _ in $(seq 300); do
    [ -n "$(window_geometry)" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the stand-alone program exited early"
    sleep 0.1
done

[ -n "$(window_geometry)" ] || fail "no window named Vorlans appeared"
sleep 1.5
read -r left top width height <<<"$(window_geometry)"
ex=$(( left + (width - 1332) / 2 ))
ey=$(( top + height - 900 - (width - 1332) / 2 ))

# A name typed at once replaces the offered one.
save_as
sleep 0.5
DISPLAY="$display" xdotool type --delay 40 "Bass: Sub/1"
DISPLAY="$display" xdotool key Return
sleep 1

file="$users/Bass_ Sub_1.xml"
[ -f "$file" ] || fail "no file Bass_ Sub_1.xml after saving as 'Bass: Sub/1'"
[ "$(display_name "$file")" = "Bass: Sub/1" ] || fail "the file's displayName is '$(display_name "$file")'"
window_named "Save preset" && fail "the naming alert stayed open"

# Another preset (the next factory one), saved as a name that shares the file: the program
# asks first, and Cancel keeps the file.
DISPLAY="$display" xdotool mousemove $(( ex + 426 )) $(( ey + 68 )) click 1
sleep 0.7
save_as
sleep 0.5
DISPLAY="$display" xdotool type --delay 40 "Bass? Sub:1"
DISPLAY="$display" xdotool key Return

for _ in $(seq 50); do
    window_named "Save preset" && break
    sleep 0.1
done

window_named "Save preset" || fail "no question before replacing the file of another preset"
DISPLAY="$display" import -window root "$artefacts/user-preset-replace-question.png" 2>/dev/null
DISPLAY="$display" xdotool key Escape
sleep 1

window_named "Save preset" && fail "the question stayed open after Escape"
[ "$(display_name "$file")" = "Bass: Sub/1" ] || fail "Cancel still replaced the file: its name is now '$(display_name "$file")'"
[ "$(ls "$users" | wc -l)" = "1" ] || fail "the user folder holds other files: $(ls "$users")"

echo "saved through the menu and the naming alert, and asked before replacing another preset's file"
exit 0
