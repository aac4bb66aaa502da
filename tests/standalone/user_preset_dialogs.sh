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

require_tools Xvfb xwininfo xdotool import /usr/bin/python3
start_session
home="$scratch/home"
users="$home/.config/Vorlans/User"

fail() {
    echo "$1"
    screenshot "$artefacts/user-preset-dialogs-failed.png"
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

HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" "$program" >"$artefacts/user-preset-dialogs.log" 2>&1 &
app_pid=$!

wait_for_window || fail "the stand-alone program exited early or showed no window named Vorlans"
sleep 1.5
read -r ex ey <<<"$(editor_origin)"

# A name typed at once replaces the offered one.
save_as
sleep 0.5
DISPLAY="$display" xdotool type --delay 40 "Bass: Sub/1"
DISPLAY="$display" xdotool key Return

file="$users/Bass_ Sub_1.xml"

for _ in $(seq 50); do
    [ -f "$file" ] && ! window_named "Save preset" && break
    sleep 0.1
done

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
screenshot "$artefacts/user-preset-replace-question.png"
DISPLAY="$display" xdotool key Escape

# A loaded machine can take a while to close it.
for _ in $(seq 50); do
    window_named "Save preset" || break
    sleep 0.1
done

window_named "Save preset" && fail "the question stayed open after Escape"
[ "$(display_name "$file")" = "Bass: Sub/1" ] || fail "Cancel still replaced the file: its name is now '$(display_name "$file")'"
[ "$(ls "$users" | wc -l)" = "1" ] || fail "the user folder holds other files: $(ls "$users")"

echo "saved through the menu and the naming alert, and asked before replacing another preset's file"
exit 0
