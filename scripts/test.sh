#!/usr/bin/env bash
# Configures and builds the sanitizer build with the benchmark programs, runs every test, and prints
# how long each part took. The layout engine's clang build and tests, and the check that each test
# file compiles alone, run beside the sanitizer build: all that keeps the processors busy is done
# before the tests, which mostly wait on their displays.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
logs=build/beside
mkdir -p "$logs"
rm -f "$logs"/*.status
now() { date +%s; }
# A failed build ends the script: what runs beside it goes too.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT

t0=$(now)
# The layout engine stands alone, and is built and tested with clang too: what the two compilers
# leave unspecified must not change a drawing. (AddressSanitizer watches the gcc build's; the clang
# build keeps UndefinedBehaviorSanitizer, at a third of the cost.)
engine=(engine files framework hierarchical circular orthogonal symmetric)
# The same parts as one pattern, "engine|files|...".
engineParts=$(IFS='|'; echo "${engine[*]}")
(
    start=$(now)
    status=0
    {
        cmake --preset clang
        cmake --build --preset clang -j "$jobs" --target $(printf 'arrange_%s_tests ' "${engine[@]}")
    } >"$logs/clang.log" 2>&1 || status=$?
    echo "$status $(($(now) - start))" >"$logs/clang.status"
) &
clang=$!

# The benchmarks are compiled here too, though not run, so that `make bench` cannot break unseen:
# this build already holds every library they link.
cmake --preset test -DZELT_BENCH=ON
ln -sf build/test/compile_commands.json compile_commands.json

# The test programs are compiled a few files at a time (unity batches), which hides a file that does
# not include what it uses: each is also compiled alone, syntax only, beside the build (it needs
# only the configured batches and the sources). The clang build compiles the engine's test files
# one by one already.
(
    start=$(now)
    status=0
    scripts/compile-alone.py build/test -j "$jobs" --skip "/arrange/($engineParts)/tests/" \
        >"$logs/alone.log" 2>&1 || status=$?
    echo "$status $(($(now) - start))" >"$logs/alone.status"
) &
alone=$!

cmake --build --preset test -j "$jobs"
t1=$(now)

# The tests start once the compilers are done: they would only slow each other down.
wait "$alone" "$clang" || true
t2=$(now)
status=0
# The engine's tests built with clang need only processors, which the other tests keep busy too: they
# take a quarter, and finish within the others' run. (A lower priority would starve them on a machine
# busy with other work.)
ctest --preset clang -j $(((jobs + 3) / 4)) -R "^arrange_($engineParts)(:[0-9]+)?\$" >"$logs/clang-tests.log" 2>&1 &
clangTests=$!
ctest --preset test -j "$jobs" || status=$?
wait "$clangTests" || { cat "$logs/clang-tests.log"; echo "the engine's tests built with clang failed"; status=1; }
t3=$(now)

# What ran beside the build, with its output when it failed.
summary="build: $((t1 - t0)) s, then beside it till $((t2 - t0)) s"
for part in "alone:each test file alone" "clang:the engine with clang"; do
    name=${part%%:*}
    what=${part#*:}
    read -r result seconds <"$logs/$name.status" || { result=1 seconds='?'; }
    if [ "$result" != 0 ]; then
        cat "$logs/$name.log"
        echo "$what: failed"
        status=1
    fi
    summary+=", $what: $seconds s"
done
echo "$summary; tests (and the engine's with clang): $((t3 - t2)) s; in all $((t3 - t0)) s"
exit $status
