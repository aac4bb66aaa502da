#!/usr/bin/env bash
# What an open editor that nobody touches costs: starts the stand-alone program under a
# virtual X display with no audio device and a home folder of its own (so the default
# preset and settings), lets it settle, and reads the process's CPU time (user + system,
# from /proc) over a span of wall time. Prints each run as a percentage of one core, with
# the voluntary context switches a second of the message thread and of all the process's
# threads (a figure that other work on the machine hardly moves), then the lowest run
# (other work on the machine only adds to a run) with the load average.
#
#   bash bench/idle_editor.sh [PROGRAM]
#
# Without PROGRAM it builds the stand-alone program in build/ first. VORLANS_IDLE_SECONDS
# (30) sets the span, VORLANS_IDLE_RUNS (3) the number of runs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${VORLANS_IDLE_SECONDS:-30}"
runs="${VORLANS_IDLE_RUNS:-3}"
settle=5

if [ $# -ge 1 ]; then
    program="$1"
else
    cmake -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    nice cmake --build build --target Vorlans_Standalone --parallel "$(nproc)" >/dev/null
    program="build/Vorlans_artefacts/Release/Standalone/Vorlans"
fi

[ -x "$program" ] || { echo "no program at $program"; exit 1; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

set +e
source tests/standalone/virtual_display.sh
require_tools Xvfb xwininfo import convert
start_session

ticks=$(getconf CLK_TCK)

# cpu_ticks PID: user plus system time of the process so far, in clock ticks. The fields
# are counted after the command name, which ends with the last ')'.
cpu_ticks() {
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# switches PID: voluntary context switches so far of the message thread, then of all the
# process's threads together.
switches() {
    local main all
    main=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status")
    all=$(cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }')
    echo "$main $all"
}

lowest=""

for run in $(seq "$runs"); do
    rm -rf "$scratch/home"

    if ! start_fresh "$program" "$scratch/run$run.log"; then
        echo "the program did not show its editor"
        cat "$scratch/run$run.log"
        exit 1
    fi

    sleep "$settle"
    start_ticks=$(cpu_ticks "$app_pid")
    read -r start_main start_all < <(switches "$app_pid")
    start_time=$(date +%s.%N)
    sleep "$seconds"
    end_ticks=$(cpu_ticks "$app_pid")
    read -r end_main end_all < <(switches "$app_pid")
    end_time=$(date +%s.%N)
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$app_pid/status")

    percent=$(awk -v t="$(( end_ticks - start_ticks ))" -v hz="$ticks" -v a="$start_time" -v b="$end_time" \
                  'BEGIN { printf "%.2f", 100 * t / hz / (b - a) }')
    wakes=$(awk -v m="$(( end_main - start_main ))" -v n="$(( end_all - start_all ))" -v a="$start_time" -v b="$end_time" \
                'BEGIN { printf "%.0f a second on the message thread, %.0f on all threads", m / (b - a), n / (b - a) }')
    echo "run $run: $percent % of a core over ${seconds} s, $(( rss / 1024 )) MB resident; voluntary context switches $wakes"

    if [ -z "$lowest" ] || awk -v p="$percent" -v l="$lowest" 'BEGIN { exit !(p < l) }'; then
        lowest="$percent"
    fi

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
done

echo "idle editor: $lowest % of a core (lowest of $runs); load average $(cut -d' ' -f1-3 /proc/loadavg)"
