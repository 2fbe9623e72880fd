#!/usr/bin/env bash
# Runs every benchmark program in the given folder, then prints one table of the results with the
# goals of bench/goals.txt and how long the run took.
set -euo pipefail
dir=${1:?folder of benchmark programs}
shopt -s nullglob
programs=("$dir"/bench_*)
[ ${#programs[@]} -gt 0 ] || { echo "no benchmarks built"; exit 0; }
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
start=$(date +%s)
for program in "${programs[@]}"; do
    name=$(basename "$program")
    echo "== $name"
    "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json
done
echo
"$(dirname "$0")/bench-summary.py" "$results"/*.json
echo "benchmarks took $(( $(date +%s) - start )) s"
