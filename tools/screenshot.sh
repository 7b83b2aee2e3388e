#!/usr/bin/env bash
# Photographs every tab of the window in both languages under Xvfb into build/screenshots, with the
# results dialog and the commissioning record of the example file with one signature gone stale,
# and refreshes the pictures the README and the user guide show.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth poppler-utils

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKVX_BUILD_TESTS=OFF \
    -DKVX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release -j "$(build_jobs)" --target kvx-screenshot
mkdir -p build/screenshots
# The example file after a change of SRDO 1's second COB-ID: its signature no longer fits.
sed 's/ParameterValue=0x102\r/ParameterValue=0x104\r/' tests/data/kvx-node5.dcf \
    >build/screenshots/axis2.dcf
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    FONTCONFIG_FILE="$PWD/tools/screenshot/fonts.conf" build/release/tools/kvx-screenshot build/screenshots build/screenshots/axis2.dcf
mkdir -p docs
cp build/screenshots/en-tab0.png docs/screenshot.png
cp build/screenshots/de-tab3.png docs/screenshot-de.png
cp build/screenshots/en-tab4.png docs/screenshot-options.png
cp build/screenshots/de-tab4.png docs/screenshot-options-de.png
cp build/screenshots/results-en.png docs/results.png
cp build/screenshots/results-de.png docs/results-de.png
pdftoppm -png -r 50 -f 1 -l 1 -singlefile build/screenshots/report-en.pdf docs/report
echo "Screenshots in build/screenshots; the pictures in docs/ refreshed."
