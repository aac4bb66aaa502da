#!/usr/bin/env bash
# The stand-alone program started over a settings file it must not read: one that would hang
# JUCE's XML parser, one nested deep enough to overflow its stack, and a FIFO that would block
# the program in open(). Each time the window must show, the bad file must be kept aside
# untouched, and closing the program must write a fresh settings file beside it.
# Then over settings files that are sound but for one value that JUCE's wrapper would take
# for a size of all the memory there is, which ended the program before its window at every
# start: the window must show with a notice saying what was not read, the other settings
# must stay, and closing the program must save the sound in place of the bad value.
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
    exit 1
}

run_case() {
    local name="$1" home="$scratch/$1"
    local folder="$home/.config/Vorlans"
    local settings="$folder/Vorlans.settings"
    mkdir -p "$folder"

    case "$name" in
        instruction)
            printf '<?xml version="1.0"?><PROPERTIES><VALUE name="a" val="1"/><?x?>z</PROPERTIES>' >"$settings" ;;
        nested)
            /usr/bin/python3 -c 'import sys; sys.stdout.write("<PROPERTIES>" + "<V>" * 100000 + "</V>" * 100000 + "</PROPERTIES>")' >"$settings" ;;
        fifo)
            mkfifo "$settings" ;;
    esac

    local before
    before=$(stat -c '%F %s' "$settings")

    HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" "$program" >"$artefacts/refused-settings-$name.log" 2>&1 &
    app_pid=$!

    wait_for_window || fail "$name: the program showed no window over the refused settings file"
    [ "$(stat -c '%F %s' "$folder/Vorlans.settings.refused" 2>/dev/null)" = "$before" ] \
        || fail "$name: the refused file was not kept aside as it was"

    close_program || fail "$name: the program did not close from its close button"
    [ "$app_status" -eq 0 ] || fail "$name: the program exited with status $app_status"

    [ -f "$settings" ] && grep -q 'name="windowX"' "$settings" && grep -q 'name="showTooltips"' "$settings" \
        || fail "$name: no fresh settings file with the wrapper's and the editor's keys"
    [ -e "$folder/Vorlans.settings.refused" ] || fail "$name: the refused file went at exit"
}

for name in instruction nested fifo; do
    run_case "$name"
done

# warn_pixels FILE: the pixels of the notice's outline colour (the dark theme's warning
# colour) under the header of the editor, where a notice on the settings shows.
warn_pixels() {
    local left top
    read -r left top <<<"$(editor_origin)"
    convert "$1" -crop "700x100+$(( left + 300 ))+$(( top + 118 ))" +repage -fuzz 12% -fill black +opaque "#FFB23E" \
        -fill white -opaque "#FFB23E" -format "%[fx:int(mean*w*h+0.5)]" info:
}

run_value_case() {
    local name="$1" value="$2" home="$scratch/$1"
    local folder="$home/.config/Vorlans"
    local settings="$folder/Vorlans.settings"
    mkdir -p "$folder"
    cat >"$settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="fav_murk_line.xml" val="1"/>
  <VALUE name="fav_init_clean.xml" val="1"/>
  <VALUE name="themeName" val="dark"/>
  <VALUE name="showTooltips" val="0"/>
  <VALUE name="filterState" val="$value"/>
</PROPERTIES>
XML

    HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" "$program" >"$artefacts/refused-settings-$name.log" 2>&1 &
    app_pid=$!

    wait_for_window || fail "$name: the program showed no window over filterState=\"$value\""

    local told=""
    for _ in $(seq 50); do
        screenshot "$artefacts/refused-settings-$name.png"
        [ "$(warn_pixels "$artefacts/refused-settings-$name.png")" -gt 100 ] && { told=1; break; }
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.2
    done
    [ -n "$told" ] || fail "$name: no notice under the header on the value that was not read"
    grep -q 'settings value "filterState": not a base64 block' "$artefacts/refused-settings-$name.log" \
        || fail "$name: no log line on the value that was not read"
    [ -e "$folder/Vorlans.settings.refused" ] && fail "$name: the whole file was refused for one value"

    close_program || fail "$name: the program did not close from its close button"
    [ "$app_status" -eq 0 ] || fail "$name: the program exited with status $app_status"

    /usr/bin/python3 - "$here" "$home" "$settings" <<'PY' || fail "$name: the settings after closing are not as they should be"
import sys
sys.path.insert(0, sys.argv[1])
from saved_state import kept_settings_problems

wrong = kept_settings_problems(sys.argv[2], sys.argv[3])
if wrong:
    print("; ".join(wrong))
    sys.exit(1)
PY
}

# JUCE's decoder allocates the count before the dot at once: -1 reads as the largest size
# there is, and the other is above 2^31.
run_value_case state-size-negative "-1.AAAA"
run_value_case state-size-over-2g "3000000000.AAAA"

echo "the program opened over three settings files it refused, kept each aside and wrote a fresh one;" \
    "and over two with a stored sound it could not decode, said so and kept the rest"
exit 0
