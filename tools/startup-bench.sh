#!/usr/bin/env bash
# Measures the window's start-up against a bare Qt window under Xvfb: median of RUNS starts each.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKVX_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(build_jobs)" --target startup_bench bare_window bare_window_with_text kvx_crc_startup_probe
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    build/bench/bench/startup/startup_bench "$runs" \
    build/bench/bench/startup/bare_window build/bench/bench/startup/bare_window_with_text \
    build/bench/bench/startup/kvx_crc_startup_probe
