#!/usr/bin/env bash
# Runs each fuzz target of a build folder (default build-asan) for a fixed time (FUZZ_SECONDS,
# a minute by default) from the committed seed corpus in fuzz/corpus/<target>, one target per
# core at a time (FUZZ_JOBS, the number of cores by default): each gets its time on a core of
# its own, and the whole run takes that time once per round of targets. New inputs go to a
# scratch folder; a crash, a hang or a sanitizer report fails, and its input is kept under the
# build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-asan}"
seconds="${FUZZ_SECONDS:-60}"
scratch="$build/fuzz-run"
rm -rf "$scratch"
mkdir -p "$scratch"

export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-14/bin/llvm-symbolizer}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

declare -A corpus=(
    [FuzzStateReader]=state
    [FuzzPresetDocument]=preset
    [FuzzProcessBlock]=process
    [FuzzUserPreset]=userpreset
    [FuzzThemeReader]=theme
    [FuzzSettingsReader]=settings
    [FuzzPrivateData]=privatedata
    [FuzzPreviewImage]=preview
    [FuzzWrittenReadsBack]=written
)

jobs="${FUZZ_JOBS:-$(nproc)}"

# fuzz_one TARGET: runs one target to its time; its status is the fuzzer's.
fuzz_one() {
    local target="$1" dict=()
    mkdir -p "$scratch/$target/new"
    case "${corpus[$target]}" in
        process | privatedata | preview | written) ;;
        *) dict=(-dict=fuzz/xml.dict) ;;
    esac
    "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$scratch/$target/" "${dict[@]}" \
        "$scratch/$target/new" "fuzz/corpus/${corpus[$target]}" > "$scratch/$target/log.txt" 2>&1
}

# report TARGET STATUS
failed=0
report() {
    if [ "$2" -eq 0 ]; then
        echo "fuzz: $1 clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$1/log.txt" | grep -o '[0-9]*$') inputs)"
    else
        failed=1
        echo "fuzz: $1 FAILED; input and log in $scratch/$1" >&2
        tail -n 60 "$scratch/$1/log.txt" >&2
    fi
}

declare -A running=()
for target in $(printf '%s\n' "${!corpus[@]}" | sort); do
    if [ "${#running[@]}" -ge "$jobs" ]; then
        status=0
        wait -n -p done_pid "${!running[@]}" || status=$?
        report "${running[$done_pid]}" "$status"
        unset "running[$done_pid]"
    fi
    fuzz_one "$target" &
    running[$!]="$target"
done

for pid in "${!running[@]}"; do
    status=0
    wait "$pid" || status=$?
    report "${running[$pid]}" "$status"
done

exit "$failed"
