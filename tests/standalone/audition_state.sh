#!/usr/bin/env bash
# Closes the stand-alone program while a preset is being auditioned, as a user would: with a
# real pointer under a virtual X display it edits oscillator 1's DCW (the preset is now
# changed), opens the browser, auditions the third preset and closes the window with its
# close button. The state the wrapper saved must hold the edited sound under the preset's
# name, still marked as changed, not the auditioned preset.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
require_tools Xvfb xwininfo xdotool import convert /usr/bin/python3
start_session
start_fresh "$program" "$artefacts/standalone-audition.log" || { echo "the stand-alone program exited early or showed no editor"; exit 1; }
export DISPLAY="$display"

# Oscillator 1's DCW knob (design 266, 378) dragged 60 px up from 0.
read -r dx dy < <(screen_point 266 378)
xdotool mousemove "$dx" "$dy" mousedown 1 mousemove "$dx" $(( dy - 20 )) mousemove "$dx" $(( dy - 60 )) mouseup 1

# The header's browse button, then the "AUDITION" button of the list's third row.
read -r bx by < <(screen_point 504 68)
xdotool mousemove "$bx" "$by" click 1
read -r ax ay < <(screen_point 758 324)
xdotool mousemove "$ax" "$ay" click 1

# The audition plays once its button is outlined in the accent colour (its top edge at
# design y 302); then the user quits.
auditioning=""
for _ in $(seq 50); do
    screenshot "$artefacts/standalone-audition.png"
    [ "$(pixel "$artefacts/standalone-audition.png" "$ax" $(( ey + 302 )))" = "#C8F500" ] && { auditioning=1; break; }
    sleep 0.2
done
[ -n "$auditioning" ] || { echo "the third preset's AUDITION button never showed its marker"; exit 1; }

close_and_wait || exit 1

# The third row of the browser's A to Z list is "clipped chirp".
presets="$here/../../resources/presets"
/usr/bin/python3 - "$here" "$home" "$presets/init_clean.xml" "$presets/clipped_chirp.xml" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from saved_state import read_state, preset_values

# The level of oscillator 2 starts at -60 dB: the edited preset's -90 plays, and is saved, there.
floors = {"osc2Level": -60.0}
values, ui = read_state(sys.argv[2])
preset = {k: max(v, floors.get(k, v)) for k, v in preset_values(sys.argv[3]).items()}
auditioned = preset_values(sys.argv[4])

failed = []
if ui.get("presetName") != "init clean":
    failed.append(f"the name is {ui.get('presetName')!r}, not the preset's 'init clean'")
if ui.get("presetDirty") not in ("1", "true"):
    failed.append(f"the changed mark is {ui.get('presetDirty')!r}: the edit is lost")
if not values.get("osc1DcwDepth", 0.0) > 0.1:
    failed.append(f"osc1DcwDepth is {values.get('osc1DcwDepth')}, not the DCW dragged up from 0")
# Where the two presets differ, the saved value must be the edited preset's.
apart = [k for k in preset if k in auditioned and k in values and k != "osc1DcwDepth" and abs(preset[k] - auditioned[k]) > 1e-3]
if not apart:
    failed.append("the two presets do not differ: the check would see nothing")
taken = [k for k in apart if abs(values[k] - auditioned[k]) <= abs(values[k] - preset[k])]
if taken:
    failed.append("the auditioned preset's values were saved: " + ", ".join(f"{k} = {values[k]} (not {preset[k]})" for k in taken[:6]))

for line in failed:
    print("FAIL " + line)
if not failed:
    print("the saved state holds the edited sound as 'init clean', marked as changed")
sys.exit(1 if failed else 0)
PY
