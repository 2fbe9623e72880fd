#!/usr/bin/env bash
# Runs every benchmark program in the given folder.
set -euo pipefail
dir=${1:?folder of benchmark programs}
shopt -s nullglob
programs=("$dir"/bench_*)
[ ${#programs[@]} -gt 0 ] || { echo "no benchmarks built"; exit 0; }
for program in "${programs[@]}"; do
    echo "== $(basename "$program")"
    "$program"
done
