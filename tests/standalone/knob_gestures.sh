#!/usr/bin/env bash
# The knobs' fine drag and arrow keys, driven as a user would with a real pointer and keys
# under a virtual X display: Shift held while dragging oscillator 1's DCW knob 50 px up, and
# five presses of Down on the filter's CUTOFF knob after a click on it. The state the wrapper
# saves at the close button tells where they went.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
require_tools Xvfb xwininfo xdotool import convert /usr/bin/python3
start_session
start_fresh "$program" "$artefacts/standalone-knobs.log" || { echo "the stand-alone program exited early or showed no editor"; exit 1; }
export DISPLAY="$display"

# Oscillator 1's DCW knob (design 266, 378), at 0 in the default preset: 50 px up with Shift.
read -r dx dy < <(screen_point 266 378)
xdotool mousemove "$dx" "$dy" keydown shift mousedown 1 mousemove "$dx" $(( dy - 20 )) mousemove "$dx" $(( dy - 50 )) mouseup 1 keyup shift

# The filter's CUTOFF knob (design 72, 702), at 20 kHz: a click gives it the keyboard.
read -r cx cy < <(screen_point 72 702)
xdotool mousemove "$cx" "$cy" click 1
xdotool key Down Down Down Down Down

screenshot "$artefacts/standalone-knobs.png"
close_and_wait || exit 1

/usr/bin/python3 - "$here" "$home" <<'PY'
import math, sys
sys.path.insert(0, sys.argv[1])
from saved_state import read_state

values, _ = read_state(sys.argv[2])

# CUTOFF's travel: 20 Hz to 20 kHz with 632 Hz at its middle; five steps down from the top
# are a twentieth of it.
start, end = 20.0, 20000.0
skew = math.log(0.5) / math.log((math.sqrt(start * end) - start) / (end - start))
cutoff = start + (end - start) * math.exp(math.log(0.95) / skew)

checks = [
    ("osc1DcwDepth", 0.02, 0.006, "50 px with Shift is a fiftieth of the range (not a fifth)"),
    ("filterCutoff", cutoff, 60.0, f"five arrow steps down its travel from 20 kHz ({cutoff:.0f} Hz, not 19.0 kHz)"),
]
failed = False
for name, expected, tolerance, what in checks:
    value = values.get(name)
    good = value is not None and abs(value - expected) <= tolerance
    failed |= not good
    print(("ok   " if good else "FAIL ") + f"{name} = {value}: {what}")
sys.exit(1 if failed else 0)
PY
