# Sourced by ./run, ./test and tools/windows/build-cli.sh: installs the Debian packages that are
# missing, nothing else.

# Debian packages every build needs; the Liberation fonts stand in for Arial with its metrics, the
# toolkit's translations give its own dialogs the window's German, the ACL library lets a
# replacing write keep the file's access control list, and the attribute library its extended
# attributes, leaving those the system keeps to itself (/etc/xattr.conf) to the system.
BUILD_PACKAGES=(cmake g++ make nlohmann-json3-dev qt6-base-dev fonts-liberation
    qt6-translations-l10n libacl1-dev libattr1-dev qt6-serialbus-dev)
# Debian packages that build the command line for Windows (tools/windows/build-cli.sh): MinGW-w64
# in its posix flavour, whose C++ library is whole (the win32 one lacks <thread> and <mutex>).
WINDOWS_CLI_PACKAGES=(cmake make nlohmann-json3-dev g++-mingw-w64-x86-64-posix groff-base)
# Debian packages the test build needs on top: Ninja, which ./test builds with, a real X server,
# a headless Wayland compositor with Qt's Wayland platform, poppler to read printouts, clang for
# the sanitizer and fuzz builds, the checks the package test runs (lintian, hardening-check from
# devscripts, appstreamcli, desktop-file-validate), and the command line for Windows with Wine to
# run it beside the Linux one.
TEST_PACKAGES=(ninja-build libgtest-dev libbenchmark-dev xvfb xauth weston qt6-wayland
    poppler-utils clang-format cups printer-driver-cups-pdf dpkg-dev clang libclang-rt-dev
    lintian devscripts appstream desktop-file-utils "${WINDOWS_CLI_PACKAGES[@]}" wine64)

ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

build_jobs() { nproc 2>/dev/null || echo 2; }
