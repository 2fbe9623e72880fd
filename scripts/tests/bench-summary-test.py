#!/usr/bin/env python3
"""The benchmark summary on fixture results: every goal has a row, a failed benchmark shows its
error in place of a figure, a goal with no result says why, and neither counts as met."""
import pathlib
import re
import subprocess
import sys

here = pathlib.Path(__file__).resolve().parent
fixtures = here / "bench-summary"


def summary(*results):
    """The table's rows as (program, benchmark, figure, goal, met), and its last line."""
    run = subprocess.run(
        [sys.executable, here.parent / "bench-summary.py", "--goals", fixtures / "goals.txt", *results],
        capture_output=True, text=True, check=True)
    header, *lines, last = run.stdout.splitlines()
    starts = [m.start() for m in re.finditer(r"\S+", header)] + [None]
    rows = [tuple(line[a:b].strip() for a, b in zip(starts, starts[1:])) for line in lines]
    return rows, last


def main():
    # bench_missing.json does not exist: its program crashed before writing results.
    rows, last = summary(fixtures / "bench_layout.json", fixtures / "bench_missing.json")
    expected = [
        ("layout", "circles/nodes:100/iterations:1", "25 ms", "<= 1 s", "yes"),
        ("layout", "circles/nodes:200/iterations:1", "failed: the layout ran out of time", "<= 1 s", "no"),
        ("layout", "circles/nodes:300/iterations:1", "1.5 s", "<= 1 s", "no"),
        ("layout", "growth/nodes:1000", "failed: grows faster than n log n", "", ""),
        ("layout", "readFile", "500 MB/s", ">= 400 MB/s", "yes"),
        ("missing", "(no results)", "", "", ""),
        ("layout", "circles/nodes:10000/iterations:1", "long runs only", "<= 1 s", "no"),
        ("", "layered/nodes:10000", "not run", "<= 5 s", "no"),
    ]
    failures = [f"expected {e}\n     got {g}" for e, g in zip(expected, rows) if e != g]
    if len(rows) != len(expected):
        failures.append(f"{len(rows)} rows, expected {len(expected)}")
    if last != "goals met: 2 of 6":
        failures.append(f"last line: '{last}'")
    if failures:
        sys.exit("\n".join(failures))


main()
