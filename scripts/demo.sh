#!/usr/bin/env bash
# The example host, on what `make release` built: lists the linked libraries and
# runs its main job (a diagram drawn, saved, reopened and printed, pictured
# after each step in build/release/zelt-demo); then the layout engine's demo lays
# out every sample model in all four styles, turns each PostScript result into
# a PNG with Ghostscript and prints a table of the outcomes.
# Exits non-zero when a run or a conversion fails; a style that does not lay
# out is an outcome, not a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
program=$build/examples/arrange-demo
out=$build/demo
styles=(hierarchical circular symmetric orthogonal)

rm -rf "$build/zelt-demo"
"$build/examples/zelt-demo" --output "$build/zelt-demo"
echo

rm -rf "$out"
mkdir -p "$out"

# The value of one "key: value" line of the program's report.
field() {
    sed -n "s/^$1: //p" <<<"$2"
}

row() {
    printf '%-22s %-13s %-24s %11s %9s  %s\n' "$@"
}

row sample style result time crossings outputs
failures=0
for model in examples/models/*.mdl; do
    sample=$(basename "$model" .mdl)
    for style in 0 1 2 3; do
        base=$out/$sample-${styles[style]}
        if report=$("$program" "$model" "$style" "$base.mdl" "$base.ps" 2>&1); then
            outputs="$base.{mdl,ps"
            if gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dTextAlphaBits=4 -dGraphicsAlphaBits=4 \
                -sOutputFile="$base.png" "$base.ps" >"$base.gs.log" 2>&1; then
                outputs+=",png}"
                rm -f "$base.gs.log"
            else
                outputs+="}, Ghostscript failed: $base.gs.log"
                failures=$((failures + 1))
            fi
            crossings=$(field crossings "$report")
            row "$sample" "${styles[style]}" "$(field result "$report")" "$(field time "$report")" \
                "${crossings:--}" "$outputs"
        else
            row "$sample" "${styles[style]}" "failed" "-" "-" "$(head -n 1 <<<"$report")"
            failures=$((failures + 1))
        fi
    done
done

echo
echo "result: the engine's answer; 6 laid out, 7 unchanged, 8 topology not valid, -1 style not installed."
echo "crossings: hierarchical only, over straight pieces between bends."
if [ "$failures" -gt 0 ]; then
    echo "$failures run(s) failed" >&2
    exit 1
fi
