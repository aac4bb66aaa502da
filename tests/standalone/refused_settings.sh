#!/usr/bin/env bash
# The stand-alone program started over a settings file it must not read: one that would hang
# JUCE's XML parser, one nested deep enough to overflow its stack, and a FIFO that would block
# the program in open(). Each time the window must show, the bad file must be kept aside
# untouched, and closing the program must write a fresh settings file beside it.
set -u
program="$1"
artefacts="$2"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
mkdir -p "$artefacts"

require_tools Xvfb xwininfo xdotool /usr/bin/python3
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

echo "the program opened over three settings files it refused, kept each aside and wrote a fresh one"
exit 0
