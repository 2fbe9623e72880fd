#!/usr/bin/env bash
# Rewrites every C and C++ source as clang-format would have it; with --check, rewrites nothing and
# fails, naming the lines, where a source differs.
set -euo pipefail
cd "$(dirname "$0")/.."
sources() { git ls-files -z '*.c' '*.cc' '*.cpp' '*.h' '*.hpp'; }
if [ "${1:-}" = --check ]; then
    clang-format --version
    sources | xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run --Werror
    echo "format: every source is as clang-format leaves it"
else
    sources | xargs -0 -P "$(nproc)" -n 50 clang-format -i
fi
