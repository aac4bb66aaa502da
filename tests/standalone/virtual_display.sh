# Sourced by the stand-alone tests: starts Xvfb on a free display and sets $display and
# $xvfb_pid. A free display lies well away from :0, which JUCE falls back to when DISPLAY is
# unset: the headless tests running beside this one must not find a server there. Xvfb
# writes the number to fd 3 once it accepts clients; a number another run took makes it
# exit, and another is tried.
start_virtual_display() {
    local scratch="$1" number
    display=""
    xvfb_pid=""

    for _ in $(seq 20); do
        number=$(( 100 + RANDOM % 900 ))
        [ -e "/tmp/.X$number-lock" ] && continue
        rm -f "$scratch/display"
        Xvfb ":$number" -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
        xvfb_pid=$!

        for _ in $(seq 100); do
            [ -s "$scratch/display" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done

        if [ -s "$scratch/display" ]; then
            display=":$number"
            return 0
        fi

        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    done

    return 1
}

# Prints "left top width height" of the top-level window named Vorlans, nothing when none.
window_geometry() {
    local window info
    window=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | awk '/"Vorlans": \(/ { print $1; exit }')
    [ -n "$window" ] || return 0
    info=$(DISPLAY="$display" xwininfo -id "$window" 2>/dev/null)
    awk -F: '
        /Absolute upper-left X/ { gsub(/ /, "", $2); left = $2 }
        /Absolute upper-left Y/ { gsub(/ /, "", $2); top = $2 }
        /^  Width/ { gsub(/ /, "", $2); width = $2 }
        /^  Height/ { gsub(/ /, "", $2); height = $2 }
        END { if (width != "") print left, top, width, height }' <<<"$info"
}
