#!/usr/bin/env python3
"""Prints one table of the benchmark results in the JSON files given (bench_<program>.json), then
every goal of the goals file that no result answered, and counts every goal as met or not.

A file bench_<program>.long beside a result lists the benchmarks that program registers with
ZELT_BENCH_LONG set; a goal with no result that it names shows as "long runs only"."""
import argparse
import json
import pathlib
import re
import sys

UNITS = {"s": 1.0, "ms": 1e-3, "us": 1e-6, "ns": 1e-9}
GOALS = pathlib.Path(__file__).resolve().parent.parent / "bench" / "goals.txt"


def read_goals(path):
    goals = {}
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        match = re.fullmatch(r"(\S+)\s+(time\s*<=|rate\s*>=)\s*([\d.]+)\s*(s|ms|us|MB/s)", line)
        if not match:
            sys.exit(f"{path}: cannot read the line '{line}'")
        name, kind, number, unit = match.groups()
        goals[name] = (kind.split()[0], float(number), unit)
    return goals


def seconds(result):
    return result["real_time"] * UNITS[result.get("time_unit", "ns")]


def shown_time(value):
    for unit in ("s", "ms", "us"):
        if value >= UNITS[unit]:
            return f"{value / UNITS[unit]:.3g} {unit}"
    return f"{value / UNITS['ns']:.3g} ns"


def shown_goal(goal):
    kind, number, unit = goal
    return f"{'>=' if kind == 'rate' else '<='} {number:g} {unit}"


def failure(result):
    """The error message of a benchmark that failed or skipped itself, else None."""
    if result.get("error_occurred") or result.get("skipped"):
        return result.get("error_message") or result.get("skip_message") or "failed"
    return None


def row(program, result, goals):
    """One result's row: its figure, or its error in place of a figure, and the goal if it has one."""
    goal = goals.get(result["name"])
    error = failure(result)
    rate = result.get("bytes_per_second")
    if error is not None:
        figure, met = f"failed: {error}", False
    elif rate:
        figure = f"{rate / 1e6:.0f} MB/s"
        met = goal is not None and goal[0] == "rate" and rate / 1e6 >= goal[1]
    else:
        figure = shown_time(seconds(result))
        met = goal is not None and goal[0] == "time" and seconds(result) <= goal[1] * UNITS[goal[2]]
    if not goal:
        return program, result["name"], figure, "", ""
    return program, result["name"], figure, shown_goal(goal), "yes" if met else "no"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--goals", type=pathlib.Path, default=GOALS)
    parser.add_argument("results", nargs="*", type=pathlib.Path)
    args = parser.parse_args()
    goals = read_goals(args.goals)

    rows = []
    long_runs = {}
    for path in args.results:
        program = path.stem.removeprefix("bench_")
        listing = path.with_suffix(".long")
        if listing.exists():
            for name in listing.read_text().split():
                long_runs.setdefault(name, program)
        try:
            results = json.loads(path.read_text())["benchmarks"]
        except (OSError, ValueError, KeyError):
            rows.append((program, "(no results)", "", "", ""))
            continue
        rows += [row(program, r, goals) for r in results if r.get("run_type", "iteration") == "iteration"]

    answered = {r[1] for r in rows if r[3]}
    for name, goal in goals.items():
        if name not in answered:
            figure = "long runs only" if name in long_runs else "not run"
            rows.append((long_runs.get(name, ""), name, figure, shown_goal(goal), "no"))

    header = ("program", "benchmark", "figure", "goal", "met")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(r, widths)).rstrip())
    met = {r[1] for r in rows if r[4] == "yes"}
    print(f"goals met: {len(met)} of {len(goals)}")


main()
