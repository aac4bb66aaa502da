#!/usr/bin/env bash
# Loads user presets that the program must refuse through the stand-alone program's real
# preset menu and file dialog, under a virtual X display driven by xdotool: UTF-16 text from
# another editor, Latin-1 text, a file of 10 MB and a FIFO. Each time a notice under the
# preset name must say so, the program must go on running, and the sound and its name must
# stay: the state the wrapper saves at exit is still the untouched default preset.
set -u
program="$1"
artefacts="$2"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
mkdir -p "$artefacts"

require_tools Xvfb xwininfo xdotool import convert /usr/bin/python3
start_session

fail() {
    echo "$1"
    screenshot "$artefacts/refused-user-presets-failed.png"
    exit 1
}

window_named() {
    DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -q "\"$1\": ("
}

# region_changes BEFORE AFTER X Y W H: how many pixels of the region differ between two
# screenshots.
region_changes() {
    compare -metric AE -fuzz 5% "$1[$5x$6+$3+$4]" "$2[$5x$6+$3+$4]" null: 2>&1 | cut -d' ' -f1
}

# The pixels of the notice's outline colour (the dark theme's warning colour) in a band under
# the preset strip, where its notices show.
warn_pixels() {
    convert "$1" -crop "520x90+$(( ex + 200 ))+$(( ey + 118 ))" +repage -fuzz 12% -fill black +opaque "#FFB23E" \
        -fill white -opaque "#FFB23E" -format "%[fx:int(mean*w*h+0.5)]" info:
}

start_fresh "$program" "$artefacts/refused-user-presets.log" || fail "the stand-alone program exited early or showed no editor"
export DISPLAY="$display"
users="$home/.config/Vorlans/User"
mkdir -p "$users"

preset='<?xml version="1.0" encoding="UTF-8"?>
<PARAMS displayName="Wobble"><PARAM id="filterCutoff" value="200.0"/></PARAMS>'
printf '%s' "$preset" | /usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.read().encode("utf-16"))' >"$users/Utf16.xml"
printf '<PARAMS displayName="Caf\xe9"><PARAM id="filterCutoff" value="200.0"/></PARAMS>' >"$users/Latin1.xml"
truncate -s 10M "$users/Large.xml"
mkfifo "$users/Fifo.xml"

for name in Utf16 Latin1 Large Fifo; do
    # The preset menu on a right-click on the name, then "Load preset from file…" once the
    # menu covers where that item shows.
    screenshot "$scratch/before-menu.png"
    xdotool mousemove $(( ex + 318 )) $(( ey + 68 )) click 3
    shown=""
    for _ in $(seq 50); do
        screenshot "$scratch/menu.png"
        [ "$(region_changes "$scratch/before-menu.png" "$scratch/menu.png" $(( ex + 255 )) $(( ey + 166 )) 120 20)" -gt 100 ] \
            && { shown=1; break; }
        sleep 0.1
    done
    [ -n "$shown" ] || fail "$name: no preset menu on a right-click on the name"
    xdotool mousemove $(( ex + 315 )) $(( ey + 176 )) click 1

    for _ in $(seq 50); do
        window_named "Load Vorlans preset" && break
        sleep 0.1
    done
    window_named "Load Vorlans preset" || fail "$name: no file dialog from the preset menu"

    # JUCE's own dialog, once it holds the keyboard: the file name typed into its field, then
    # Return.
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "Load Vorlans preset" ] && break
        sleep 0.1
    done
    read -r dx dy < <(DISPLAY="$display" xwininfo -root -tree | awk '/"Load Vorlans preset": \(/ { split($NF, a, "+"); print a[2], a[3]; exit }')
    xdotool mousemove $(( dx + 309 )) $(( dy + 436 )) click 1
    xdotool type --delay 30 "$name.xml"
    xdotool key Return

    for _ in $(seq 50); do
        window_named "Load Vorlans preset" || break
        sleep 0.1
    done
    window_named "Load Vorlans preset" && fail "$name: the file dialog stayed open"

    told=""
    for _ in $(seq 25); do
        screenshot "$artefacts/refused-user-preset-$name.png"
        [ "$(warn_pixels "$artefacts/refused-user-preset-$name.png")" -gt 100 ] && { told=1; break; }
        sleep 0.2
    done
    kill -0 "$app_pid" 2>/dev/null || fail "$name: the program ended"
    [ -n "$told" ] || fail "$name: no notice under the preset name"
    grep -q "User/$name.xml: document refused: " "$artefacts/refused-user-presets.log" || fail "$name: no log line"

    # A click on the notice puts it away, so the next one is seen anew.
    xdotool mousemove $(( ex + 460 )) $(( ey + 140 )) click 1
    for _ in $(seq 25); do
        screenshot "$scratch/cleared.png"
        [ "$(warn_pixels "$scratch/cleared.png")" -lt 20 ] && break
        sleep 0.2
    done
done

close_and_wait || fail "the program did not close cleanly"

/usr/bin/python3 - "$here" "$home" "$here/../../resources/presets/init_clean.xml" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from saved_state import read_state, preset_values

# The level of oscillator 2 starts at -60 dB: the preset's -90 plays, and is saved, there.
floors = {"osc2Level": -60.0}
values, ui = read_state(sys.argv[2])
preset = {k: max(v, floors.get(k, v)) for k, v in preset_values(sys.argv[3]).items()}
failed = []
if ui.get("presetName") != "init clean":
    failed.append(f"the name is {ui.get('presetName')!r}, not 'init clean'")
if ui.get("presetSource", "").startswith("user:"):
    failed.append(f"the source is {ui.get('presetSource')!r}")
moved = [k for k, v in preset.items() if k in values and abs(values[k] - v) > 1e-3 * max(1.0, abs(v))]
if moved:
    failed.append("parameters moved: " + ", ".join(moved))
if failed:
    print("; ".join(failed))
    sys.exit(1)
PY

echo "four refused user presets loaded through the menu: each told under the preset name, the sound kept"
exit 0
