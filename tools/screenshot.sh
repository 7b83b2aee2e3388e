#!/usr/bin/env bash
# Photographs every tab of the window in both languages under Xvfb into build/screenshots, with the
# results dialog of the example file with one signature gone stale; writes the commissioning records
# of that file, of the example file and of the example network; and refreshes the pictures the
# README and the user guide show, every page of each record among them.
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
    FONTCONFIG_FILE="$PWD/tools/screenshot/fonts.conf" build/release/tools/kvx-screenshot build/screenshots \
    build/screenshots/axis2.dcf tests/data/kvx-node5.dcf tests/data/network
mkdir -p docs
cp build/screenshots/en-tab0.png docs/screenshot.png
cp build/screenshots/de-tab3.png docs/screenshot-de.png
cp build/screenshots/en-tab4.png docs/screenshot-options.png
cp build/screenshots/de-tab4.png docs/screenshot-options-de.png
cp build/screenshots/results-en.png docs/results.png
cp build/screenshots/results-de.png docs/results-de.png
rm -f docs/record-*.png
for record in record-valid record-not-valid record-network; do
    pdftoppm -png -r 50 "build/screenshots/$record.pdf" "docs/$record"
done
echo "Screenshots in build/screenshots; the pictures in docs/ refreshed."
