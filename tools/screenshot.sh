#!/usr/bin/env bash
# Photographs every tab of the window in both languages under Xvfb into build/screenshots and
# refreshes the three pictures the README shows.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKVX_BUILD_TESTS=OFF \
    -DKVX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release -j "$(build_jobs)" --target kvx-screenshot
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    build/release/tools/kvx-screenshot build/screenshots
mkdir -p docs
cp build/screenshots/en-tab0.png docs/screenshot.png
cp build/screenshots/de-tab3.png docs/screenshot-de.png
cp build/screenshots/en-tab4.png docs/screenshot-options.png
echo "Screenshots in build/screenshots; the pictures in docs/ refreshed."
