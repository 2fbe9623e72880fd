#!/usr/bin/env python3
"""Prints one table of the benchmark results in the JSON files given: each benchmark's figure,
and the goal and whether it is met where bench/goals.txt has one."""
import json
import pathlib
import re
import sys

UNITS = {"s": 1.0, "ms": 1e-3, "us": 1e-6, "ns": 1e-9}


def read_goals(path):
    goals = {}
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        match = re.fullmatch(r"(\S+)\s+(time\s*<=|rate\s*>=)\s*([\d.]+)\s*(s|ms|us|MB/s)", line)
        if not match:
            sys.exit(f"bench/goals.txt: cannot read the line '{line}'")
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


def row(program, result, goals):
    rate = result.get("bytes_per_second")
    figure = f"{rate / 1e6:.0f} MB/s" if rate else shown_time(seconds(result))
    goal = goals.get(result["name"])
    if not goal:
        return program, result["name"], figure, "", ""
    kind, number, unit = goal
    if kind == "rate":
        met = rate is not None and rate / 1e6 >= number
        return program, result["name"], figure, f">= {number:g} {unit}", "yes" if met else "no"
    met = seconds(result) <= number * UNITS[unit]
    return program, result["name"], figure, f"<= {number:g} {unit}", "yes" if met else "no"


def main():
    goals = read_goals(pathlib.Path(__file__).resolve().parent.parent / "bench" / "goals.txt")
    rows = []
    for path in sys.argv[1:]:
        program = pathlib.Path(path).stem.removeprefix("bench_")
        try:
            results = json.loads(pathlib.Path(path).read_text())["benchmarks"]
        except (OSError, ValueError, KeyError):
            rows.append((program, "(no results)", "", "", ""))
            continue
        rows += [row(program, r, goals) for r in results if r.get("run_type") == "iteration"]
    header = ("program", "benchmark", "figure", "goal", "met")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(r, widths)).rstrip())
    met = [r[4] for r in rows if r[4]]
    print(f"goals met: {met.count('yes')} of {len(met)}")


main()
