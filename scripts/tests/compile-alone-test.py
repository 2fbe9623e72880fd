#!/usr/bin/env python3
"""The check that each file of a unity batch compiles alone, on a batch of three files where the
second uses a name only the first includes: the check fails naming it, leaves it to another build
when told to skip it, passes once it includes what it uses, and checks nothing again until a file
changes."""
import json
import pathlib
import subprocess
import sys
import tempfile

here = pathlib.Path(__file__).resolve().parent


def check(build, *options):
    run = subprocess.run([sys.executable, here.parent / "compile-alone.py", build, "-j", "2", *options],
                         capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        sources = root / "tests"
        sources.mkdir()
        (sources / "first.cpp").write_text("#include <string>\nstd::string first() { return {}; }\n")
        second = sources / "second.cpp"
        second.write_text("std::string second() { return {}; }\n")
        (sources / "third.cpp").write_text("int third() { return 3; }\n")
        build = root / "build"
        unity = build / "tests.dir" / "Unity" / "unity_0_cxx.cxx"
        unity.parent.mkdir(parents=True)
        unity.write_text("".join(f'#include "{s}"\n' for s in (sources / "first.cpp", second, sources / "third.cpp")))
        command = f"c++ -std=c++20 -Wall -o tests.dir/Unity/unity_0_cxx.cxx.o -c {unity}"
        (build / "CMakeCache.txt").write_text(f"CMAKE_HOME_DIRECTORY:INTERNAL={root}\n")
        (build / "compile_commands.json").write_text(
            json.dumps([{"directory": str(build), "command": command, "file": str(unity)}]))
        if subprocess.run(command.split(), cwd=build).returncode:
            failures.append("the batch itself does not compile")

        status, output = check(build)
        if status == 0 or "second.cpp" not in output:
            failures.append(f"a file missing an include passed:\n{output}")
        status, output = check(build, "--skip", "/second\\.cpp$")
        if status != 0 or "each of the 1 files" not in output:
            failures.append(f"a file skipped was checked:\n{output}")

        second.write_text("#include <string>\n" + second.read_text())
        status, output = check(build)
        if status != 0 or "each of the 2 files" not in output:
            failures.append(f"files that include what they use failed:\n{output}")
        status, output = check(build)
        if status != 0 or "no work to do" not in output:
            failures.append(f"unchanged files were checked again:\n{output}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
