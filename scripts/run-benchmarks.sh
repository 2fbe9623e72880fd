#!/usr/bin/env bash
# Runs every benchmark program in the given folder, then prints one table of the results with
# every goal of bench/goals.txt and how long the run took. A program that crashes does not stop
# the others; the run then ends with a failure.
set -euo pipefail
dir=${1:?folder of benchmark programs}
shopt -s nullglob
programs=("$dir"/bench_*)
[ ${#programs[@]} -gt 0 ] || { echo "no benchmarks built"; exit 0; }
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
start=$(date +%s)
failed=()
outs=()
for program in "${programs[@]}"; do
    name=$(basename "$program")
    echo "== $name"
    outs+=("$results/$name.json")
    # What the long runs would add, so that the summary can tell a goal that needs them.
    if [ -z "${ZELT_BENCH_LONG:-}" ]; then
        comm -13 <("$program" --benchmark_list_tests 2>/dev/null | sort || true) \
            <(ZELT_BENCH_LONG=1 "$program" --benchmark_list_tests 2>/dev/null | sort || true) >"$results/$name.long"
    fi
    "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json || failed+=("$name")
done
echo
"$(dirname "$0")/bench-summary.py" "${outs[@]}"
echo "benchmarks took $(($(date +%s) - start)) s"
if [ ${#failed[@]} -gt 0 ]; then
    echo "ended with an error: ${failed[*]}"
    exit 1
fi
