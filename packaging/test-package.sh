#!/usr/bin/env bash
# Builds the Debian package in the given build folder, installs it with its dependencies, checks
# that both programs run from /usr and removes the package again, whatever happened.
# Usage: packaging/test-package.sh BUILD_FOLDER
set -euo pipefail

readonly build=${1:?usage: test-package.sh BUILD_FOLDER}
readonly package=kvx-crc

fail() {
    echo "test-package: $*" >&2
    exit 1
}

is_installed() {
    [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ]
}

installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 == "ii" { print $2 }' |
        sort
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_get() { DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "$@"; }

# Someone's own installation is not ours to replace or remove.
if is_installed; then
    echo "test-package: $package is already installed here; not touching it" >&2
    exit 77
fi

work=$(mktemp -d)
# apt reads a local package as its own unprivileged user.
chmod 755 "$work"
packages_before=$(installed_packages)

# Runs on every exit, so it must not stop at its own first failure.
clean_up() {
    if is_installed; then
        apt_get purge -y -qq "$package" >/dev/null || "${sudo[@]}" dpkg -P "$package" || true
    fi
    # Dependencies the installation pulled in go as well, and nothing that was here before.
    local added
    added=$(comm -13 <(echo "$packages_before") <(installed_packages))
    if [ -n "$added" ]; then
        # shellcheck disable=SC2086
        apt_get purge -y -qq $added >/dev/null || true
    fi
    rm -rf "$work"
    if is_installed; then
        echo "test-package: could not remove $package again" >&2
        exit 1
    fi
}
trap clean_up EXIT
trap 'exit 1' INT TERM

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/"$package"_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no ${package}_*.deb"
deb=${debs[0]}

# The package's own view: the files and the dependencies the linker cannot see.
contents=$(dpkg-deb -c "$deb")
for file in usr/bin/kvx-crc usr/bin/kvx-crc-cli usr/share/applications/kvx-crc.desktop \
    usr/share/icons/hicolor/32x32/apps/kvx-crc.png usr/share/man/man1/kvx-crc-cli.1.gz; do
    grep -q " \./$file\$" <<<"$contents" || fail "$file is missing from $(basename "$deb")"
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libstdc++6 fonts-liberation qt6-qpa-plugins; do
    grep -qwF -- "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

apt_get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get could not install $(basename "$deb")"; }

signature=$(/usr/bin/kvx-crc-cli srdo1)
[ "$signature" = "0x0201 513" ] || fail "kvx-crc-cli srdo1 printed '$signature'"

# Slim systems tell dpkg to leave manual pages out; there the package contents above must do.
if ! grep -qsE '^path-exclude[= ]/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    if command -v man >/dev/null; then
        man -w kvx-crc-cli >/dev/null || fail "man does not find kvx-crc-cli"
    else
        [ -f /usr/share/man/man1/kvx-crc-cli.1.gz ] || fail "the manual page is not installed"
    fi
fi

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate /usr/share/applications/kvx-crc.desktop ||
        fail "kvx-crc.desktop does not validate"
fi

# The window must still be up when timeout ends it (status 124); a missing library or platform
# plugin makes it exit or crash before that. Its runtime folder lives in ours, so the run leaves
# nothing behind in /tmp.
mkdir -m 700 "$work/runtime"
status=0
xvfb-run -a env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
    timeout -k 5 5 /usr/bin/kvx-crc >"$work/window.log" 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
    cat "$work/window.log" >&2
    fail "the installed kvx-crc ended with status $status instead of running"
fi

echo "test-package: $(basename "$deb") installs and runs"
