#!/usr/bin/env bash
# What the editor does with a real pointer and keys under a virtual X display, read back from
# the state the wrapper saves at the close button:
# - the browser: a click on BROWSE, Return loads the selected (first) row and closes the
#   browser, and a second Return does nothing more (it must not reach the header's previous
#   button);
# - right and middle clicks on the header's previous-preset, octave, legato and browse buttons
#   and on wave cells change nothing;
# - numbers typed without a unit are read in the unit each control shows: DCW and RESO show
#   "%", the filter decay and GLIDE "ms", SEMI "st", the tempo beats per minute.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
require_tools Xvfb xwininfo xdotool import convert /usr/bin/python3
start_session
start_fresh "$program" "$artefacts/standalone-acts.log" || { echo "the stand-alone program exited early or showed no editor"; exit 1; }
export DISPLAY="$display"

# Points in the editor's design pixels (scale 1.0). The header starts at 24, 24; the synth
# page at 24, 132.
click_at() { read -r x y < <(screen_point "$1" "$2"); xdotool mousemove "$x" "$y" click "${3:-1}"; }
double_click_at() { read -r x y < <(screen_point "$1" "$2"); xdotool mousemove "$x" "$y" click --repeat 2 1; }

# The browser: BROWSE, then Return twice.
click_at 504 68
xdotool key Return
xdotool key Return

# Right (3) and middle (2) clicks on buttons that offer no menu, chosen so that no two would
# undo each other if they clicked: previous preset, octave up, LEGATO (right only), the
# fourth and fifth wave cells of oscillator 1, and last BROWSE, which would hide the rest.
for click in "262 68 3" "638 68 3" "828 68 3" "162 376 3" "262 68 2" "638 68 2" "198 376 2" "504 68 3" "504 68 2"; do
    click_at $click
done
xdotool key Escape

# Typed values, each control opened as a user does: a click and Return on a knob, a
# double-click on a chip or the tempo.
type_into_knob() { click_at "$1" "$2"; xdotool key Return type "$3"; xdotool key Return; }
type_into_chip() { double_click_at "$1" "$2"; xdotool type "$3"; xdotool key Return; }

type_into_knob 266 378 35        # oscillator 1's DCW, shown in %
type_into_knob 180 702 35        # the filter's RESO, shown in %
type_into_knob 383 694 250       # the filter envelope's decay, shown in ms
type_into_chip 720 68 40         # GLIDE, shown in ms
type_into_chip 377 396 7         # oscillator 1's SEMI, shown in st
type_into_chip 1044 68 128.5     # the sync tempo
# The last entry commits on Return; a click on empty space leaves the keyboard to the editor.
click_at 12 450

screenshot "$artefacts/standalone-acts.png"
close_and_wait || exit 1

/usr/bin/python3 - "$here" "$home" "$here/../../resources/presets" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from saved_state import preset_values, read_state

values, ui = read_state(sys.argv[2])
loaded = "acid_runner.xml"
preset = preset_values(f"{sys.argv[3]}/{loaded}")

checks = [
    ("presetSource", ui.get("presetSource"), lambda v: v == f"factory:{loaded}",
     "Return loaded the browser's first row; the second Return and the right-clicks loaded nothing"),
    ("octave", values.get("octave"), lambda v: abs(v - preset["octave"]) < 1e-6, "right-clicks leave the octave"),
    ("legato", values.get("legato"), lambda v: abs(v - preset["legato"]) < 1e-6, "right-clicks leave legato"),
    ("osc1Wave", values.get("osc1Wave"), lambda v: abs(v - preset["osc1Wave"]) < 1e-6,
     "right-clicks leave the wave"),
    ("osc1DcwDepth", values.get("osc1DcwDepth"), lambda v: abs(v - 0.35) < 1e-4, "35 typed on a DCW showing %"),
    ("filterReso", values.get("filterReso"), lambda v: abs(v - 0.35) < 1e-4, "35 typed on RESO showing %"),
    ("filterDecay", values.get("filterDecay"), lambda v: abs(v - 0.25) < 1e-4, "250 typed on a decay showing ms"),
    ("glideTime", values.get("glideTime"), lambda v: abs(v - 0.04) < 1e-4, "40 typed on GLIDE showing ms"),
    ("osc1Semitone", values.get("osc1Semitone"), lambda v: abs(v - 7) < 1e-4, "7 typed on SEMI showing st"),
    ("lfoSyncBpm", values.get("lfoSyncBpm"), lambda v: abs(v - 128.5) < 1e-3, "128.5 typed on the tempo"),
]
failed = False
for name, value, ok, what in checks:
    good = value is not None and ok(value)
    failed |= not good
    print(("ok   " if good else "FAIL ") + f"{name} = {value}: {what}")
sys.exit(1 if failed else 0)
PY
