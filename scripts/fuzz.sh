#!/usr/bin/env bash
# Runs each fuzz target of a build folder (default build-asan) for a fixed time, all at once,
# from the committed seed corpus in fuzz/corpus/<target>. New inputs go to a scratch folder;
# a crash, a hang or a sanitizer report fails, and its input is kept under the build folder.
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
)

pids=()
targets=()
for target in "${!corpus[@]}"; do
    mkdir -p "$scratch/$target/new"
    dict=()
    [ "${corpus[$target]}" != process ] && dict=(-dict=fuzz/xml.dict)
    "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$scratch/$target/" "${dict[@]}" \
        "$scratch/$target/new" "fuzz/corpus/${corpus[$target]}" > "$scratch/$target/log.txt" 2>&1 &
    pids+=($!)
    targets+=("$target")
done

failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "fuzz: ${targets[$i]} clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/${targets[$i]}/log.txt" | grep -o '[0-9]*$') inputs)"
    else
        failed=1
        echo "fuzz: ${targets[$i]} FAILED; input and log in $scratch/${targets[$i]}" >&2
        tail -n 60 "$scratch/${targets[$i]}/log.txt" >&2
    fi
done

exit "$failed"
