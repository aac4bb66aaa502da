# Sourced by the stand-alone tests: the virtual X display, the program's window on it, and
# the screenshots and clicks the tests share. Functions read and set $display, $xvfb_pid,
# $app_pid and $scratch.

# require_tools TOOL...: ends the test when a tool is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
    done
}

# Starts Xvfb on a free display and sets $display and $xvfb_pid; its screen is 1600 x 1200
# unless $screen_size (WIDTHxHEIGHT) says otherwise. A free display lies well
# away from :0, which JUCE falls back to when DISPLAY is unset: the headless tests running
# beside this one must not find a server there. Xvfb writes the number to fd 3 once it
# accepts clients; a number another run took makes it exit, and another is tried.
start_virtual_display() {
    local scratch="$1" number
    display=""
    xvfb_pid=""

    for _ in $(seq 20); do
        number=$(( 100 + RANDOM % 900 ))
        [ -e "/tmp/.X$number-lock" ] && continue
        rm -f "$scratch/display"
        Xvfb ":$number" -displayfd 3 -screen 0 "${screen_size:-1600x1200}x24" -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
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

# start_session: a scratch folder ($scratch) and a virtual display, both gone at exit with
# the program the test started ($app_pid). Ends the test when Xvfb does not start.
start_session() {
    scratch=$(mktemp -d)
    app_pid=""
    xvfb_pid=""
    trap 'kill $app_pid $xvfb_pid 2>/dev/null; rm -rf "$scratch"' EXIT
    start_virtual_display "$scratch" || { echo "Xvfb did not start"; exit 1; }
}

# Prints the id of the top-level window named Vorlans, nothing when none.
window_id() {
    DISPLAY="$display" xwininfo -root -tree 2>/dev/null | awk '/"Vorlans": \(/ { print $1; exit }'
}

# Prints "left top width height state" of the window named Vorlans, nothing when none.
window_geometry() {
    local window info
    window=$(window_id)
    [ -n "$window" ] || return 0
    info=$(DISPLAY="$display" xwininfo -id "$window" 2>/dev/null)
    awk -F: '
        /Absolute upper-left X/ { gsub(/ /, "", $2); left = $2 }
        /Absolute upper-left Y/ { gsub(/ /, "", $2); top = $2 }
        /^  Width/ { gsub(/ /, "", $2); width = $2 }
        /^  Height/ { gsub(/ /, "", $2); height = $2 }
        /Map State/ { gsub(/ /, "", $2); state = $2 }
        END { if (width != "") print left, top, width, height, state }' <<<"$info"
}

# wait_for_window: waits up to 30 s for the window; fails at once when the program exits.
wait_for_window() {
    for _ in $(seq 300); do
        [ -n "$(window_geometry)" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done

    [ -n "$(window_geometry)" ]
}

# Prints the editor's origin on screen: the editor (1332 x 900 at scale 1) sits at the
# bottom of the window inside an even frame, below the title bar.
editor_origin() {
    local left top width height
    read -r left top width height _ <<<"$(window_geometry)"
    echo $(( left + (width - 1332) / 2 )) $(( top + height - 900 - (width - 1332) / 2 ))
}

# screenshot FILE: the whole screen.
screenshot() {
    DISPLAY="$display" import -window root "$1" 2>/dev/null
}

# pixel FILE X Y: the colour of one screen point of a screenshot, as #RRGGBB.
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}

# click_close_button: JUCE's own title bar has its close button at the right end.
click_close_button() {
    local left top width
    read -r left top width _ <<<"$(window_geometry)"
    DISPLAY="$display" xdotool mousemove $(( left + width - 22 )) $(( top + 16 )) click 1
}

# wait_for_exit: waits up to 20 s for the program to end. Fails when it is still running;
# otherwise clears $app_pid and leaves its exit status in $app_status.
wait_for_exit() {
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done

    kill -0 "$app_pid" 2>/dev/null && return 1
    wait "$app_pid" 2>/dev/null
    app_status=$?
    app_pid=""
}

# close_program: closes the window with its close button, as a user would (the wrapper then
# saves at exit), and waits for the program to end as wait_for_exit does.
close_program() {
    click_close_button
    wait_for_exit
}

# start_fresh PROGRAM LOG: starts the program on the display with a home folder of its own
# ($home, inside the scratch folder) and waits up to 30 s for its editor to paint its ground
# (#0B0B0A) in the left margin of the synth page, where nothing else is drawn. Sets $app_pid
# and the editor's origin on screen, $ex and $ey; fails when the program exits first.
start_fresh() {
    home="$scratch/home"
    mkdir -p "$home"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" "$1" >"$2" 2>&1 &
    app_pid=$!

    for _ in $(seq 150); do
        kill -0 "$app_pid" 2>/dev/null || return 1
        if [ -n "$(window_geometry)" ]; then
            read -r ex ey <<<"$(editor_origin)"
            screenshot "$scratch/waiting.png"
            [ "$(pixel "$scratch/waiting.png" $(( ex + 12 )) $(( ey + 450 )))" = "#0B0B0A" ] && return 0
        fi
        sleep 0.2
    done
    return 1
}

# screen_point X Y: the screen point of a design point of the editor at scale 1.0.
screen_point() {
    echo $(( ex + $1 )) $(( ey + $2 ))
}

# close_and_wait: close_program, which must end in a clean exit (the wrapper saves its state
# on the way).
close_and_wait() {
    close_program || { echo "the program did not end after its close button"; return 1; }
    [ "$app_status" -eq 0 ] || { echo "the program ended with status $app_status"; return 1; }
}
