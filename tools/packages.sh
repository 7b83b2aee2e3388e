# Sourced by ./run and ./test: installs the Debian packages that are missing, nothing else.

# Debian packages every build needs; the Liberation fonts stand in for Arial with its metrics, and
# the toolkit's translations give its own dialogs the window's German.
BUILD_PACKAGES=(cmake g++ make nlohmann-json3-dev qt6-base-dev fonts-liberation
    qt6-translations-l10n)
# Debian packages the test build needs on top: a real X server, a headless Wayland compositor
# with Qt's Wayland platform, poppler to read printouts, and the checks the package test runs
# (lintian, hardening-check from devscripts, appstreamcli, desktop-file-validate).
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xauth weston qt6-wayland poppler-utils
    clang-format cups printer-driver-cups-pdf dpkg-dev clang libclang-rt-dev
    lintian devscripts appstream desktop-file-utils)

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
