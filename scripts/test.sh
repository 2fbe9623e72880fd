#!/usr/bin/env bash
# Configures and builds the sanitizer build with the benchmark programs, runs
# every test, and prints how long the build and the tests took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

t0=$(date +%s)
# The benchmarks are compiled here too, though not run, so that `make bench` cannot break unseen:
# this build already holds every library they link.
cmake --preset test -DZELT_BENCH=ON
cmake --build --preset test -j "$jobs"
ln -sf build/test/compile_commands.json compile_commands.json
t1=$(date +%s)
status=0
# The test programs are compiled a few files at a time (unity batches), which hides a file that does
# not include what it uses: each is also compiled alone, syntax only.
scripts/compile-alone.py build/test -j "$jobs" || status=$?
ta=$(date +%s)
ctest --preset test -j "$jobs" || status=$?
t2=$(date +%s)

# The layout engine stands alone, and is built and tested with clang too: what
# the two compilers leave unspecified must not change a drawing.
engine=(engine files framework hierarchical circular orthogonal symmetric)
cmake --preset clang
cmake --build --preset clang -j "$jobs" --target $(printf 'arrange_%s_tests ' "${engine[@]}")
ctest --preset clang -j "$jobs" -R "^arrange_($(IFS='|'; echo "${engine[*]}"))\$" || status=$?
t3=$(date +%s)

echo "build: $((t1 - t0)) s, each test file alone: $((ta - t1)) s, tests: $((t2 - ta)) s, engine with clang: $((t3 - t2)) s"
exit $status
