#!/usr/bin/env bash
# Drives the stand-alone program's synth page with a real pointer under a virtual X display:
# drags the amp envelope's sustain handle and oscillator 1's DCW knob, drags oscillator 1's
# level knob and double-clicks it back, double-clicks the amp envelope's release knob back
# to its default, resets the filter's CUTOFF and RESO knobs and drags the handle of the
# filter's response display to the middle of its plot, resets the drive AMOUNT knob and
# drags the drive thumbnail up, closes the window with its close button and reads the parameters from
# the state the wrapper saved in its settings file.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

for tool in Xvfb xwininfo xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

home=$(mktemp -d)
app_pid=""
xvfb_pid=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null; rm -rf "$home"' EXIT
display=""

# A free display far from :0 (see run_standalone.sh): Xvfb writes its number to fd 3 once
# it accepts clients.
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
export DISPLAY="$display"

HOME="$home" "$program" >"$artefacts/standalone-pointer.log" 2>&1 &
app_pid=$!

# The one wait of the test: generous, for a slow machine's start-up.
sleep 10

kill -0 "$app_pid" 2>/dev/null || { echo "the stand-alone program exited early"; exit 1; }

window=$(xwininfo -root -tree 2>/dev/null | awk '/"Vorlans": \(/ { print $1; exit }')
[ -n "$window" ] || { echo "no window named Vorlans"; exit 1; }
info=$(xwininfo -id "$window")
field() { awk -F: -v name="$1" '$1 ~ name { gsub(/ /, "", $2); print $2; exit }' <<<"$info"; }
width=$(field "^  Width")
height=$(field "^  Height")
left=$(field "Absolute upper-left X")
top=$(field "Absolute upper-left Y")

# The editor (1332 x 900) sits at the bottom of the window inside an even frame, below
# the title bar.
frame=$(( (width - 1332) / 2 ))
ex=$(( left + frame ))
ey=$(( top + height - 900 - frame ))

# Points in the editor's design pixels (scale 1.0): the synth page starts at 24, 132.
at() { echo $(( ex + 24 + $1 )) $(( ey + 132 + $2 )); }

# Amp envelope panel at 540, 324; its editor at 16, 62; the graph area 8, 8 inside, 264 by
# 122 px. Sustain 1.0 puts the decay end and sustain end on the graph's top edge; the
# sustain end lies at x = (attack + decay + 1) / total of the width.
read -r sx sy < <(/usr/bin/python3 - <<'PY'
attack, decay, release = 0.005, 0.1, 0.18
import math
def norm(v):
    start, end = 0.001, 4.0
    centre = math.sqrt(start * end)
    skew = math.log(0.5) / math.log((centre - start) / (end - start))
    return ((v - start) / (end - start)) ** skew
a, d, r = norm(attack), norm(decay), norm(release)
total = a + d + 1 + r
x = 540 + 16 + 8 + (a + d + 1) / total * 264
print(round(x) - 3, 324 + 62 + 8)
PY
)
read -r gx gy < <(at "$sx" "$sy")
read -r gx2 gy2 < <(at "$sx" $(( sy + 61 )))
xdotool mousemove "$gx" "$gy" mousedown 1 mousemove "$gx" $(( gy + 20 )) mousemove "$gx2" "$gy2" mouseup 1

# Oscillator card 1 at 0, 0: knob row at 216, 216, 105 by 96 with the DCW and level knobs
# 52 px wide in halves of it; the knob's dial is in its upper part.
read -r dx dy < <(at $(( 216 + 26 )) $(( 216 + 30 )))
xdotool mousemove "$dx" "$dy" mousedown 1 mousemove "$dx" $(( dy - 20 )) mousemove "$dx" $(( dy - 60 )) mouseup 1

read -r lx ly < <(at $(( 216 + 52 + 26 )) $(( 216 + 30 )))
xdotool mousemove "$lx" "$ly" mousedown 1 mousemove "$lx" $(( ly + 20 )) mousemove "$lx" $(( ly + 50 )) mouseup 1
xdotool mousemove "$lx" "$ly" click --repeat 2 1

# The amp envelope's R knob: the last of four in the knob row under the graph.
read -r rx ry < <(at $(( 540 + 16 + 8 + 264 - 33 )) $(( 324 + 62 + 146 + 30 )))
xdotool mousemove "$rx" "$ry" click --repeat 2 1

# Filter card at 0, 324: its knob row at 0, 216 (204 by 96) holds CUTOFF and RESO centred
# in halves of it less the 12 px gap. Double-clicks reset them to 20 kHz and 0.
read -r cx cy < <(at 48 $(( 324 + 216 + 30 )))
xdotool mousemove "$cx" "$cy" click --repeat 2 1
read -r qx qy < <(at 156 $(( 324 + 216 + 30 )))
xdotool mousemove "$qx" "$qy" click --repeat 2 1

# The response display at 16, 62 in the card; its plot 8, 8 inside, 156 by 94. At 20 kHz and
# no resonance the handle sits on the plot's bottom-right corner; the plot's middle is the
# geometric middle of 20 Hz and 20 kHz (632 Hz) and resonance 0.5.
read -r hx hy < <(at $(( 16 + 8 + 156 )) $(( 324 + 62 + 8 + 94 )))
read -r mx my < <(at $(( 16 + 8 + 78 )) $(( 324 + 62 + 8 + 47 )))
xdotool mousemove "$hx" "$hy" mousedown 1 mousemove $(( hx - 20 )) $(( hy - 10 )) mousemove "$mx" "$my" mouseup 1

# Drive card at 864, 324: AMOUNT is the left knob of its row at 0, 108; a double-click resets
# it to 0 dB. The thumbnail at 16, 46 (172 by 34): 40 px up is a fifth of the range, 4.8 dB.
read -r ax ay < <(at $(( 864 + 48 )) $(( 324 + 108 + 30 )))
xdotool mousemove "$ax" "$ay" click --repeat 2 1
read -r tx ty < <(at $(( 864 + 16 + 86 )) $(( 324 + 46 + 17 )))
xdotool mousemove "$tx" "$ty" mousedown 1 mousemove "$tx" $(( ty - 20 )) mousemove "$tx" $(( ty - 40 )) mouseup 1

import -window root "$artefacts/standalone-pointer.png" 2>/dev/null

# JUCE's own title bar: the close button at its right end.
xdotool mousemove $(( left + width - 14 )) $(( top + 12 )) click 1
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || { echo "the program ended with status $status"; exit 1; }

# JUCE 7's wrapper keeps its keys in its own file beside the editor's folder; look in both.
/usr/bin/python3 - "$home/.config/Vorlans.settings" "$home/.config/Vorlans/Vorlans.settings" <<'PY'
import os, struct, sys, xml.etree.ElementTree as ET

table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
text = None
for path in sys.argv[1:]:
    if text is None and os.path.isfile(path):
        root = ET.parse(path).getroot()
        text = next((v.get("val") for v in root.iter("VALUE") if v.get("name") == "filterState"), None)
if not text:
    print("the wrapper saved no state"); sys.exit(1)

# JUCE's own base-64: the byte count, a dot, then six bits per character, least significant first.
size, chars = text.split(".", 1)
bits = 0
for i, c in enumerate(chars):
    bits |= table.index(c) << (6 * i)
blob = bits.to_bytes(int(size) + 8, "little")[: int(size)]

magic, length = struct.unpack_from("<II", blob)
if magic != 0x21324356:
    print("the state is not an XML blob"); sys.exit(1)
state = ET.fromstring(blob[8 : 8 + length].rstrip(b"\0").decode("utf-8"))
values = {p.get("id"): float(p.get("value")) for p in state.iter("PARAM")}

checks = [
    ("ampSustain", lambda v: 0.3 < v < 0.8, "dragged down from 1.0 by half the graph"),
    ("osc1DcwDepth", lambda v: v > 0.1, "dragged up from 0"),
    ("osc1Level", lambda v: abs(v) < 1e-4, "dragged down, then double-clicked back to 0 dB"),
    ("ampRelease", lambda v: abs(v - 0.2) < 1e-4, "double-clicked from the preset's 0.18 to the default 0.2"),
    ("ampAttack", lambda v: abs(v - 0.005) < 1e-4, "untouched"),
    ("filterCutoff", lambda v: 560 < v < 720, "handle dragged from 20 kHz to the plot's middle, 632 Hz"),
    ("filterReso", lambda v: 0.46 < v < 0.54, "handle dragged from 0 to the plot's middle, 0.5"),
    ("drive", lambda v: abs(v - 4.8) < 0.3, "thumbnail dragged 40 px up from 0 dB"),
]
failed = False
for name, ok, what in checks:
    value = values.get(name)
    good = value is not None and ok(value)
    failed |= not good
    print(("ok   " if good else "FAIL ") + f"{name} = {value}: {what}")
sys.exit(1 if failed else 0)
PY
