#!/usr/bin/env bash
# The stand-alone program as a user meets it, under a virtual X display driven by xdotool:
# the editor's shortcuts answer right after the program opens, a click on empty space takes
# the keyboard (and its outline) away from the footer's matrix button, and the settings
# file that the wrapper shares with the editor and the browser keeps every owner's keys
# through the wrapper's save at exit.
set -u
program="$1"
artefacts="$2"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
mkdir -p "$artefacts"

require_tools Xvfb xwininfo xdotool import compare /usr/bin/python3
start_session
home="$scratch/home"
settings="$home/.config/Vorlans/Vorlans.settings"

fail() {
    echo "$1"
    [ -f "$settings" ] && cat "$settings"
    exit 1
}

# value KEY: the key's value in the settings file, "<absent>" when it has none.
value() {
    /usr/bin/python3 - "$settings" "$1" <<'EOF'
import sys, xml.etree.ElementTree as et
try:
    root = et.parse(sys.argv[1]).getroot()
except Exception:
    print("<unreadable>"); sys.exit()
for v in root.iter("VALUE"):
    if v.get("name") == sys.argv[2]:
        print(v.get("val") if v.get("val") is not None else "<xml>"); sys.exit()
print("<absent>")
EOF
}

# Writes keys the way another owner (the plug-in in a host, another editor) would: read
# the file, set the keys, write it back whole.
other_owner_writes() {
    /usr/bin/python3 - "$settings" "$@" <<'EOF'
import sys, xml.etree.ElementTree as et
path, pairs = sys.argv[1], sys.argv[2:]
tree = et.parse(path)
root = tree.getroot()
for key, val in zip(pairs[::2], pairs[1::2]):
    found = [v for v in root.iter("VALUE") if v.get("name") == key]
    element = found[0] if found else et.SubElement(root, "VALUE", name=key)
    element.set("val", val)
tree.write(path, encoding="UTF-8", xml_declaration=True)
EOF
}

# crop FILE: the header, oscillator 1's card and the footer's matrix button, side by side;
# the places where JUCE would leave a control outlined. Nothing there moves on its own.
crop() {
    screenshot "$scratch/screen.png"
    convert "$scratch/screen.png" \
            \( -clone 0 -crop "1284x96+$(( ex + 24 ))+$(( ey + 24 ))" +repage \) \
            \( -clone 0 -crop "420x298+$(( ex + 24 ))+$(( ey + 132 ))" +repage \) \
            \( -clone 0 -crop "204x44+$(( ex + 24 ))+$(( ey + 810 ))" +repage \) -delete 0 +append "$1"
}

mkdir -p "$(dirname "$settings")"
cat >"$settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="fav_murk_line.xml" val="1"/>
  <VALUE name="themeName" val="dark"/>
  <VALUE name="displayScale" val="1.0"/>
</PROPERTIES>
EOF

HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" "$program" >"$artefacts/standalone-settings.log" 2>&1 &
app_pid=$!

wait_for_window || fail "the stand-alone program exited early or showed no window named Vorlans"
# A user's first key comes a moment after the window shows.
sleep 1.5
read -r _ _ width _ <<<"$(window_geometry)"
[ "$width" -ge 1332 ] && [ "$width" -le 1372 ] || fail "the window opened ${width} wide, not at scale 1.0"

# 1. Ctrl and '-' right after opening, without a click first, steps the scale down.
DISPLAY="$display" xdotool key ctrl+minus
sleep 1
read -r _ _ width _ <<<"$(window_geometry)"
[ "$width" -ge 999 ] && [ "$width" -le 1039 ] || fail "Ctrl and '-' right after opening left the window ${width} wide: the editor had no keyboard"

DISPLAY="$display" xdotool key ctrl+0
sleep 1
read -r _ _ width _ <<<"$(window_geometry)"
[ "$width" -ge 1332 ] && [ "$width" -le 1372 ] || fail "Ctrl and '0' left the window ${width} wide"

# 2. No control keeps a focus outline once the user clicks on empty space. JUCE on its own
#    gives the keyboard of such a click to the first control it finds in the clicked area,
#    or leaves it on the footer's matrix button when that had it.
read -r ex ey <<<"$(editor_origin)"
neutral="$(( ex + 700 )) $(( ey + 862 ))"

DISPLAY="$display" xdotool mousemove $neutral
sleep 0.5
crop "$scratch/idle.png"

# The header's free column, then the gutter between two cards of the synth page.
for spot in "912 70" "450 300"; do
    read -r sx sy <<<"$spot"
    DISPLAY="$display" xdotool mousemove $(( ex + sx )) $(( ey + sy )) click 1
    DISPLAY="$display" xdotool mousemove $neutral
    sleep 0.7
    crop "$scratch/after-empty.png"
    differs=$(compare -fuzz 10% -metric AE "$scratch/idle.png" "$scratch/after-empty.png" null: 2>&1)
    [ "${differs%% *}" = "0" ] || fail "a click on empty space at $spot left a control outlined (${differs} pixels differ)"
done

# Open and close the matrix with its button: the button then has the keyboard. Focus shows
# for keyboard users: a key that does nothing here (Escape on the synth page) brings its
# outline out.
DISPLAY="$display" xdotool mousemove $(( ex + 126 )) $(( ey + 832 )) click 1
sleep 0.7
DISPLAY="$display" xdotool click 1
DISPLAY="$display" xdotool mousemove $neutral
sleep 0.3
crop "$scratch/clicked.png"
differs=$(compare -fuzz 10% -metric AE "$scratch/idle.png" "$scratch/clicked.png" null: 2>&1)
[ "${differs%% *}" = "0" ] || fail "the matrix button shows a focus outline after a click (${differs} pixels differ)"
DISPLAY="$display" xdotool key Escape
sleep 0.7
crop "$scratch/focused.png"
differs=$(compare -fuzz 10% -metric AE "$scratch/idle.png" "$scratch/focused.png" null: 2>&1)
[ "${differs%% *}" != "0" ] || fail "the matrix button showed no focus after it was clicked; the check would see nothing"

# Empty space in the footer, around the matrix button.
DISPLAY="$display" xdotool mousemove $(( ex + 700 )) $(( ey + 836 )) click 1
DISPLAY="$display" xdotool mousemove $neutral
sleep 0.7
crop "$scratch/after-footer.png"
cp "$scratch/screen.png" "$artefacts/standalone-after-click.png"
differs=$(compare -fuzz 10% -metric AE "$scratch/idle.png" "$scratch/after-footer.png" null: 2>&1)
[ "${differs%% *}" = "0" ] || fail "after a click on the footer's empty space a control stays outlined (${differs} pixels differ)"

# 3. Another owner writes while the program runs: a favourite and a theme.
other_owner_writes "fav_late_bass.xml" "1" "themeName" "light"

# 4. The user closes the window with its close button; the wrapper saves at exit.
close_program || fail "the program did not close from its close button"

# 5. Every owner's keys are there, with their last values.
check() {
    local actual
    actual=$(value "$1")
    [ "$actual" = "$2" ] || fail "\"$1\" is $actual, expected $2"
}

check "fav_murk_line.xml" "1"
check "fav_late_bass.xml" "1"
check "themeName" "light"
check "displayScale" "1.0"
check "showTooltips" "1"
[ "$(value filterState)" != "<absent>" ] && [ -n "$(value filterState)" ] || fail "the wrapper saved no state at exit"
[ "$(value windowX)" != "<absent>" ] || fail "the wrapper saved no window position"
[ -e "$home/.config/Vorlans.settings" ] && fail "the wrapper still writes a settings file of its own"

echo "keys answered at once, the matrix button let go of the keyboard, and every owner's keys survived the save at exit"
exit 0
