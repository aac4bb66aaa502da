#!/usr/bin/env bash
# Shows the editor's preset browser in a real window under a virtual X display and drives it
# as a user would: a click on the sort button (which takes the keyboard), a click on the
# third row, then Down and Return. The keys must reach the list: the fourth row loads and
# the editor returns to the synth page. Keeps a screenshot of the screen.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

home=$(mktemp -d)
report="$home/report.txt"
app_pid=""
xvfb_pid=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null; rm -rf "$home"' EXIT
display=""

# A free display well away from :0 (see run_standalone.sh).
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

if [ -z "$display" ]; then
    echo "Xvfb did not start"
    exit 1
fi

HOME="$home" DISPLAY="$display" "$program" "$report" >"$artefacts/browser-keys.log" 2>&1 &
app_pid=$!

for _ in $(seq 100); do
    grep -q '^origin' "$report" 2>/dev/null && break
    kill -0 "$app_pid" 2>/dev/null || { echo "the program exited early"; cat "$artefacts/browser-keys.log"; exit 1; }
    sleep 0.1
done
sleep 1

# The program replaces the report by deleting and renaming: read a whole copy of it.
take() {
    for _ in $(seq 40); do
        cp "$report" "$home/seen" 2>/dev/null && grep -q '^view' "$home/seen" && return
        sleep 0.05
    done
}
field() { awk -v name="$1" '$1 == name { $1 = ""; sub(/^ /, ""); print; exit }' "$home/seen"; }

take
read -r left top <<<"$(field origin)"

if [ -z "${left:-}" ] || [ "$(field view)" != "1" ]; then
    echo "the browser is not showing: $(cat "$home/seen" 2>/dev/null)"
    exit 1
fi

# Editor coordinates: the browser starts at x 24, its list 204 further right.
click() {
    DISPLAY="$display" xdotool mousemove $(( left + $1 )) $(( top + $2 )) click 1
    sleep 0.5
}

click 816 46    # the sort button: manifest order, and the button has the keyboard
click 428 324   # the third row
take
expected=$(awk '$1 == "row" { if (++n == 4) { print $2; exit } }' "$home/seen")

DISPLAY="$display" xdotool key Down
sleep 0.3
DISPLAY="$display" xdotool key Return
sleep 1

DISPLAY="$display" import -window root "$artefacts/browser-keys.png" 2>/dev/null
take
view=$(field view)
source=$(field source)
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""

if [ -z "$expected" ]; then
    echo "the browser listed fewer than four rows"
    exit 1
fi

if [ "$view" != "0" ] || [ "$source" != "factory:$expected" ]; then
    echo "after a row click, Down and Return: view $view, preset source '$source'; expected view 0 and factory:$expected"
    exit 1
fi

echo "a click on a row, Down and Return loaded $expected and closed the browser"
exit 0
