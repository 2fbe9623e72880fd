#!/usr/bin/env bash
# Configures and builds the sanitizer build with the benchmark programs, runs every test, and prints
# how long each part took. The layout engine's clang build and tests run beside the sanitizer build,
# and the check that each test file compiles alone beside its tests, only on processors nothing else
# wants (SCHED_IDLE): it fills the time the tests wait on their displays without slowing them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
logs=build/beside
mkdir -p "$logs"
rm -f "$logs"/*.status
now() { date +%s; }
idle() { chrt --idle 0 "$@"; }
# A failed build ends the script: what runs beside it goes too.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT

t0=$(now)
# The layout engine stands alone, and is built and tested with clang too: what the two compilers
# leave unspecified must not change a drawing.
engine=(engine files framework hierarchical circular orthogonal symmetric)
(
    start=$(now)
    status=0
    {
        cmake --preset clang
        cmake --build --preset clang -j "$jobs" --target $(printf 'arrange_%s_tests ' "${engine[@]}")
        ctest --preset clang -j "$jobs" -R "^arrange_($(IFS='|'; echo "${engine[*]}"))\$"
    } >"$logs/clang.log" 2>&1 || status=$?
    echo "$status $(($(now) - start))" >"$logs/clang.status"
) &
clang=$!

# The benchmarks are compiled here too, though not run, so that `make bench` cannot break unseen:
# this build already holds every library they link.
cmake --preset test -DZELT_BENCH=ON
cmake --build --preset test -j "$jobs"
ln -sf build/test/compile_commands.json compile_commands.json
t1=$(now)

# The test programs are compiled a few files at a time (unity batches), which hides a file that does
# not include what it uses: each is also compiled alone, syntax only.
(
    start=$(now)
    status=0
    idle scripts/compile-alone.py build/test -j "$jobs" >"$logs/alone.log" 2>&1 || status=$?
    echo "$status $(($(now) - start))" >"$logs/alone.status"
) &
alone=$!

status=0
ctest --preset test -j "$jobs" || status=$?
t2=$(now)
wait "$alone" "$clang" || true
t3=$(now)

# What ran beside the tests, with its output when it failed.
summary="build: $((t1 - t0)) s, tests: $((t2 - t1)) s"
for part in "alone:each test file alone" "clang:engine with clang"; do
    name=${part%%:*}
    what=${part#*:}
    read -r result seconds <"$logs/$name.status" || { result=1 seconds='?'; }
    if [ "$result" != 0 ]; then
        cat "$logs/$name.log"
        echo "$what: failed"
        status=1
    fi
    summary+=", $what (beside): $seconds s"
done
echo "$summary; in all $((t3 - t0)) s"
exit $status
