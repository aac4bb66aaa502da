#!/usr/bin/env bash
# Rests a real pointer on the header's settings button in the stand-alone program under a
# virtual X display: its tooltip must appear beside the pointer, then go once the pointer
# leaves the window. The editor's frame clock drives the tooltip window
# (source/ui/frame/ClockedTooltipWindow.h), which has no timer of its own. Keeps a screenshot
# with the tip showing.
set -u
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/virtual_display.sh"
require_tools Xvfb xwininfo xdotool import convert
start_session

start_fresh "$program" "$artefacts/tooltips.log" || { echo "the program did not show its editor"; exit 1; }

# The settings button spans 1104 to 1200 by 46 to 90 in the editor's design pixels (scale
# 1.0). Resting near its foot, right of the editor's middle, the tip opens below the pointer
# and to its left: the patch below the button, on the header's ground, shows only the tip.
read -r px py < <(screen_point 1152 86)
read -r rx ry < <(screen_point 1110 100)
patch="24x8+$rx+$ry"

# patch_of FILE: a digest of the patch's pixels in a screenshot.
patch_of() {
    convert "$1" -crop "$patch" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# wait_for_patch SAME|OTHER DIGEST: polls the screen for up to 10 s until the patch is the
# same as, or other than, DIGEST.
wait_for_patch() {
    for _ in $(seq 50); do
        screenshot "$scratch/now.png"
        local now
        now=$(patch_of "$scratch/now.png")
        if { [ "$1" = SAME ] && [ "$now" = "$2" ]; } || { [ "$1" = OTHER ] && [ "$now" != "$2" ]; }; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

DISPLAY="$display" xdotool mousemove 5 5
screenshot "$scratch/before.png"
ground=$(patch_of "$scratch/before.png")

DISPLAY="$display" xdotool mousemove "$px" "$py"
if ! wait_for_patch OTHER "$ground"; then
    screenshot "$artefacts/tooltips.png"
    echo "no tooltip appeared beside the pointer resting on the settings button"
    exit 1
fi
screenshot "$artefacts/tooltips.png"

DISPLAY="$display" xdotool mousemove 5 5
if ! wait_for_patch SAME "$ground"; then
    echo "the tooltip stayed after the pointer left the window"
    exit 1
fi

close_and_wait || exit 1
echo "the settings button's tooltip appeared where the pointer rested and went when it left"
exit 0
