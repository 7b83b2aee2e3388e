#!/usr/bin/env bash
# Counts the instructions the window's start-up takes, from process start to the first painted
# frame, against the one-line window of bench/startup under Xvfb, with callgrind: unlike times,
# the counts hardly move from run to run or with other builds beside them. Also counts the font
# engines each program makes (one per font, size and weight it shapes or draws text in).
# Usage: tools/startup-instructions.sh [RUNS] (the median of RUNS runs each, 3 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth valgrind
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKVX_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(build_jobs)" --target bare_window_with_text kvx_crc_startup_probe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run under callgrind; prints the instruction count and the font engines made.
measure() {
    local out=$work/callgrind.out
    xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$1" >"$work/stdout" 2>"$work/stderr"
    grep -qx painted "$work/stdout" || { cat "$work/stderr" >&2; echo "$1 never painted" >&2; exit 1; }
    local instructions engines
    instructions=$(awk '/^totals:/ { print $2 }' "$out")
    # The callers of the FreeType engine's constructor, each with its count of calls: "(4x)".
    engines=$(callgrind_annotate --tree=caller --threshold=100 "$out" 2>/dev/null | awk '
        /^ *$/ { calls = 0; next }
        / < .*\([0-9]+x\)/ { match($0, /\([0-9]+x\)/); calls += substr($0, RSTART + 1, RLENGTH - 3) }
        / \* .*QFontEngineFT::QFontEngineFT\(/ { engines = calls }
        END { print engines + 0 }')
    echo "$instructions $engines"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# A first start of each fills the font caches, which later starts only read.
for program in bare_window_with_text kvx_crc_startup_probe; do
    xvfb-run -a env QT_QPA_PLATFORM=xcb "build/bench/bench/startup/$program" >/dev/null 2>&1
done

declare -A instructions engines
for program in bare_window_with_text kvx_crc_startup_probe; do
    : >"$work/$program"
    for ((run = 0; run < runs; ++run)); do
        measure "build/bench/bench/startup/$program" >>"$work/$program"
    done
    instructions[$program]=$(cut -d' ' -f1 "$work/$program" | median)
    engines[$program]=$(cut -d' ' -f2 "$work/$program" | median)
done
printf '%-24s %16s %13s %6s\n' program "instructions" "font engines" ratio
for program in bare_window_with_text kvx_crc_startup_probe; do
    printf '%-24s %16d %13d %6.2f\n' "$program" "${instructions[$program]}" \
        "${engines[$program]}" \
        "$(echo "${instructions[$program]} ${instructions[bare_window_with_text]}" |
            awk '{ print $1 / $2 }')"
done
