#!/usr/bin/env bash
# Builds the command line for 64-bit Windows with Debian's MinGW-w64, installing what is missing:
# kvx-crc-cli.exe, one file that needs no DLL beside it, packed with README.md, the user guide, the
# manual page as text and LICENSE into BUILD/kvx-crc-cli-VERSION-windows-x86_64.zip. Warnings are
# errors here as in the test build.
# Usage: tools/windows/build-cli.sh [BUILD]   (BUILD defaults to build/mingw)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/packages.sh
ensure_packages "${WINDOWS_CLI_PACKAGES[@]}"
build=${1:-build/mingw}

# -O2, as Debian optimises its own packages: GCC 12 takes some string concatenations at -O3 for
# overlapping copies and warns. -s leaves the symbols out of the file handed on.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s -DKVX_WARNINGS_AS_ERRORS=ON \
    -DKVX_BUILD_UI=OFF -DKVX_BUILD_TESTS=OFF -DKVX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target kvx-crc-cli

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=kvx-crc-cli-$version-windows-x86_64
rm -rf "$build/package" "$build/$name.zip"
mkdir -p "$build/package/$name"
cp "$build/cli/kvx-crc-cli.exe" README.md LICENSE docs/user-guide.md "$build/package/$name/"
# The manual page, which the user guide points to, as plain text: Windows has no man.
groff -man -Tutf8 -P-cbou "$build/packaging/kvx-crc-cli.1" >"$build/package/$name/kvx-crc-cli.txt"
(cd "$build/package" && cmake -E tar cf "../$name.zip" --format=zip "$name")
echo "$build/$name.zip"
