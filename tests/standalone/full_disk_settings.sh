#!/usr/bin/env bash
# Closes the stand-alone program with its settings folder on a disk with 4 KB left, as a user
# would, under a virtual X display driven by xdotool. The save at exit (the sound, some
# kilobytes) does not fit: the settings file (two favourites, a theme, tooltips off) must stay
# byte for byte as it was, with nothing cut beside it, and the program must say so before it
# ends. "Try again" on a disk still full asks again; once there is room it saves and ends.
# Started again over the full disk, "Quit" ends it with the file still as it was.
#
# The disk: a small tmpfs mounted on the settings folder where mount works (as root with the
# right to mount), else a limit on the size of the files the program writes (ulimit -f), which
# fails its writes in the kernel the same way. VORLANS_FULL_DISK_WAY=tmpfs or limit picks one.
set -u
program="$1"
artefacts="$2"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
mkdir -p "$artefacts"

require_tools Xvfb xwininfo xdotool import /usr/bin/python3 prlimit
start_session

home="$scratch/home"
folder="$home/.config/Vorlans"
settings="$folder/Vorlans.settings"
mkdir -p "$folder"
mounted=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null; [ -n "$mounted" ] && umount "$folder"; rm -rf "$scratch"' EXIT

fail() {
    echo "$1"
    screenshot "$artefacts/full-disk-failed.png"
    ls -la "$folder"
    exit 1
}

way="${VORLANS_FULL_DISK_WAY:-}"
if [ "$way" != limit ] && mount -t tmpfs -o size=64k tmpfs "$folder" 2>/dev/null; then
    way=tmpfs
    mounted=1
else
    [ "$way" = tmpfs ] && fail "a tmpfs could not be mounted"
    way=limit
fi

cat >"$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="fav_murk_line.xml" val="1"/>
  <VALUE name="fav_init_clean.xml" val="1"/>
  <VALUE name="themeName" val="dark"/>
  <VALUE name="showTooltips" val="0"/>
</PROPERTIES>
XML

# The program as the disk lets it write: with 4 KB left on the tmpfs, or its files limited
# to 4 KB (the signal that comes with a refused write ignored, as on a full disk).
cat >"$scratch/program" <<SH
#!/usr/bin/env bash
[ "$way" = limit ] && { trap '' XFSZ; ulimit -S -f 4; }
exec "$program"
SH
chmod +x "$scratch/program"

# The bytes free on the settings folder's file system.
free_bytes() {
    local blocks size
    read -r blocks size <<<"$(stat -f -c '%a %S' "$folder")"
    echo $(( blocks * size ))
}

fill_disk() {
    [ "$way" = tmpfs ] || return 0
    head -c $(( $(free_bytes) - 4096 )) /dev/zero >"$folder/filler"
    [ "$(free_bytes)" -eq 4096 ] || fail "the tmpfs was not left with 4 KB but $(free_bytes) bytes"
}

make_room() {
    if [ "$way" = tmpfs ]; then
        rm -f "$folder/filler"
    else
        prlimit --pid "$app_pid" --fsize=unlimited: || fail "the program's file size limit could not be lifted"
    fi
}

# wait_for_alert: the alert that the settings were not saved, holding the keyboard, up to 20 s.
wait_for_alert() {
    for _ in $(seq 200); do
        [ "$(DISPLAY="$display" xdotool getwindowfocus getwindowname 2>/dev/null)" = "Settings not saved" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Only the settings file (and the tmpfs's filler) in the folder: nothing cut left beside it.
only_the_settings_file() {
    [ "$(ls -A "$folder" | grep -v -x -e Vorlans.settings -e filler | wc -l)" -eq 0 ]
}

failed_writes() {
    grep -c "Vorlans.settings: settings not written: $reason" "$log"
}

case "$way" in
    tmpfs) reason="the disk is full" ;;
    limit) reason="the file would be larger than the system allows" ;;
esac

#-- First run: told, tried again on a full disk, then saved once there is room.
log="$artefacts/full-disk-settings.log"
fill_disk
before=$(sha256sum <"$settings")

start_fresh "$scratch/program" "$log" || fail "the stand-alone program exited early or showed no editor ($way)"
export DISPLAY="$display"
click_close_button
wait_for_alert || fail "no word that the settings were not saved ($way)"
screenshot "$artefacts/full-disk-settings-alert.png"

[ "$(sha256sum <"$settings")" = "$before" ] || fail "the settings file changed on a full disk ($way)"
only_the_settings_file || fail "something was left beside the settings file ($way)"
[ "$(failed_writes)" -ge 1 ] || fail "no log line with the reason \"$reason\""

# "Try again" (Return) with the disk still full: asked again, the file still as it was.
tries=$(failed_writes)
xdotool key Return
for _ in $(seq 100); do
    [ "$(failed_writes)" -gt "$tries" ] && break
    sleep 0.1
done
[ "$(failed_writes)" -gt "$tries" ] || fail "\"Try again\" did not try again"
wait_for_alert || fail "the program ended on a second failed save"
[ "$(sha256sum <"$settings")" = "$before" ] || fail "the settings file changed on the second try"

# Room again: "Try again" saves, and the program ends.
make_room
xdotool key Return
wait_for_exit || fail "the program did not end once it could save"
[ "$app_status" -eq 0 ] || fail "the program ended with status $app_status"

/usr/bin/python3 - "$here" "$home" "$settings" <<'PY' || fail "the settings saved once there was room are not whole"
import sys
sys.path.insert(0, sys.argv[1])
from saved_state import kept_settings_problems

wrong = kept_settings_problems(sys.argv[2], sys.argv[3])
if wrong:
    print("; ".join(wrong))
    sys.exit(1)
PY
only_the_settings_file || fail "something was left beside the settings file after the save"

#-- Second run over a full disk again, with the sound changed (the save at exit is then more
# than the file already holds): "Quit" ends the program, the file as it was.
log="$artefacts/full-disk-settings-quit.log"
fill_disk
before=$(sha256sum <"$settings")

start_fresh "$scratch/program" "$log" || fail "the stand-alone program did not start again ($way)"
# Oscillator 1's DCW knob (design 266, 378) dragged up.
read -r kx ky < <(screen_point 266 378)
xdotool mousemove "$kx" "$ky" mousedown 1 mousemove "$kx" $(( ky - 20 )) mousemove "$kx" $(( ky - 60 )) mouseup 1
click_close_button
wait_for_alert || fail "no word that the settings were not saved, on the second start"
xdotool key Escape
wait_for_exit || fail "\"Quit\" did not end the program"
[ "$app_status" -eq 0 ] || fail "the program ended with status $app_status after \"Quit\""
[ "$(sha256sum <"$settings")" = "$before" ] || fail "the settings file changed after \"Quit\" on a full disk"
only_the_settings_file || fail "something was left beside the settings file after \"Quit\""

echo "a full disk ($way) left the settings file whole and was told; saved once there was room"
exit 0
