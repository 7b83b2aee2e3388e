#!/usr/bin/env bash
# Builds both Debian packages in the given build folder and checks them as a distribution would
# (contents, dependencies, lintian, hardening, the software-centre and menu entries), installs them
# with their dependencies, checks that both programs run from /usr and removes everything it
# installed again, whatever happened.
# Usage: packaging/test-package.sh BUILD_FOLDER
set -euo pipefail

readonly build=${1:?usage: test-package.sh BUILD_FOLDER}
readonly packages=(kvx-crc-cli kvx-crc)
readonly metainfo=/usr/share/metainfo/example.ombrix.kvx_crc.metainfo.xml

fail() {
    echo "test-package: $*" >&2
    exit 1
}

is_installed() {
    [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 == "ii" { print $2 }' |
        sort
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_get() { DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "$@"; }

# Someone's own installation is not ours to replace or remove.
for package in "${packages[@]}"; do
    if is_installed "$package"; then
        echo "test-package: $package is already installed here; not touching it" >&2
        exit 77
    fi
done

work=$(mktemp -d)
# apt reads a local package as its own unprivileged user.
chmod 755 "$work"
packages_before=$(installed_packages)

# Runs on every exit, so it must not stop at its own first failure.
clean_up() {
    local package installed=()
    # A failure before lintian ended leaves it nothing to read.
    [ -z "${lintian_run:-}" ] || kill "$lintian_run" 2>/dev/null || true
    for package in "${packages[@]}"; do
        if is_installed "$package"; then
            installed+=("$package")
        fi
    done
    # Both in one go, so that the triggers (manual pages, menus, icons) run once.
    if [ ${#installed[@]} -gt 0 ]; then
        apt_get purge -y -qq "${installed[@]}" >/dev/null ||
            "${sudo[@]}" dpkg -P "${installed[@]}" || true
    fi
    # Dependencies the installation pulled in go as well, and nothing that was here before.
    local added
    added=$(comm -13 <(echo "$packages_before") <(installed_packages))
    if [ -n "$added" ]; then
        # shellcheck disable=SC2086
        apt_get purge -y -qq $added >/dev/null || true
    fi
    rm -rf "$work"
    for package in "${packages[@]}"; do
        if is_installed "$package"; then
            echo "test-package: could not remove $package again" >&2
            exit 1
        fi
    done
}
trap clean_up EXIT
trap 'exit 1' INT TERM

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
architecture=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -l "$(dirname "$0")/changelog" -S Version)
declare -A deb
for package in "${packages[@]}"; do
    deb[$package]=$work/${package}_${version}_$architecture.deb
    [ -f "${deb[$package]}" ] || fail "cpack made no $(basename "${deb[$package]}")"
done

# Each package's own view: its files, and nothing of the other's.
expect_files() {
    local package=$1 contents file
    shift
    contents=$(dpkg-deb -c "${deb[$package]}")
    for file in usr/share/doc/"$package"/copyright usr/share/doc/"$package"/changelog.gz "$@"; do
        grep -q " \./$file\$" <<<"$contents" || fail "$file is missing from $package"
    done
}
expect_files kvx-crc-cli usr/bin/kvx-crc-cli usr/share/man/man1/kvx-crc-cli.1.gz \
    usr/share/bash-completion/completions/kvx-crc-cli
expect_files kvx-crc usr/bin/kvx-crc usr/share/man/man1/kvx-crc.1.gz \
    usr/share/applications/kvx-crc.desktop "${metainfo#/}" usr/share/mime/packages/kvx-crc.xml \
    usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/kvx-crc.png
if dpkg-deb -c "${deb[kvx-crc]}" | grep -q '/kvx-crc-cli'; then
    fail "kvx-crc holds files of kvx-crc-cli"
fi
# The print module, in the program's plug-in folder under the library folder (lib/ or
# lib/<triplet>/).
print_module=$(dpkg-deb -c "${deb[kvx-crc]}" |
    grep -oE '\./usr/lib/([^/ ]+/)?kvx-crc/plugins/kvx-crc-print\.so$' | cut -c2-) ||
    fail "kvx-crc holds no print module kvx-crc-print.so"
canbus_module=$(dpkg-deb -c "${deb[kvx-crc]}" |
    grep -oE '\./usr/lib/([^/ ]+/)?kvx-crc/plugins/kvx-crc-canbus\.so$' | cut -c2-) ||
    fail "kvx-crc holds no CAN bus module kvx-crc-canbus.so"

# The dependencies: dpkg-shlibdeps' libraries plus what the linker cannot see, and no Qt for the
# command line.
depends_of() { dpkg-deb -f "${deb[$1]}" Depends; }
depends=$(depends_of kvx-crc-cli)
grep -qwF libstdc++6 <<<"$depends" || fail "kvx-crc-cli's Depends lacks libstdc++6: $depends"
if grep -qi qt <<<"$depends"; then
    fail "kvx-crc-cli depends on Qt: $depends"
fi
depends=$(depends_of kvx-crc)
for needed in libqt6widgets6 libqt6printsupport6 libqt6serialbus6 fonts-liberation; do
    grep -qwF -- "$needed" <<<"$depends" || fail "kvx-crc's Depends lacks $needed: $depends"
done
if grep -qwF qt6-qpa-plugins <<<"$depends"; then
    fail "kvx-crc depends on qt6-qpa-plugins, which holds nothing it loads: $depends"
fi

# Errors and warnings fail; lintian's infos and pedantic remarks only show in its log. It reads
# the package files alone, so it runs while they are installed and tried.
lintian --fail-on error,warning "${deb[@]}" >"$work/lintian.log" 2>&1 &
lintian_run=$!

apt_get install -y -qq --no-install-recommends "${deb[@]}" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get could not install both packages"; }

# Control-flow protection is left out: Debian 12's own C start files carry no IBT/SHSTK marks, so
# no program linked there has them (/usr/bin/ls neither).
hardening-check --nocfprotection /usr/bin/kvx-crc /usr/bin/kvx-crc-cli "$print_module" \
    "$canbus_module" \
    >"$work/hardening.log" 2>&1 ||
    { cat "$work/hardening.log" >&2; fail "the installed programs lack some hardening"; }
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "$metainfo does not validate"; }
desktop-file-validate /usr/share/applications/kvx-crc.desktop ||
    fail "kvx-crc.desktop does not validate"

signature=$(/usr/bin/kvx-crc-cli srdo1)
[ "$signature" = "0x0201 513" ] || fail "kvx-crc-cli srdo1 printed '$signature'"

# The installed program loads its CAN bus module from its plug-in folder, and the module finds
# Qt's CAN plugins: a plugin that is not there is answered with the list of those that are.
printf '[DeviceInfo]\nVendorNumber=0x4A7\n' >"$work/device.dcf"
if bus_answer=$(/usr/bin/kvx-crc --bus nosuch:can0 --node 5 --read "$work/device.dcf" 2>&1); then
    fail "kvx-crc --bus with no such plugin succeeded: $bus_answer"
fi
grep -qw virtualcan <<<"$bus_answer" ||
    fail "the installed CAN bus module names no virtualcan plugin: $bus_answer"

# Slim systems tell dpkg to leave manual pages out; there the package contents above must do.
if ! grep -qsE '^path-exclude[= ]/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    for page in kvx-crc kvx-crc-cli; do
        if command -v man >/dev/null; then
            man -w "$page" >/dev/null || fail "man does not find $page"
        else
            [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "the manual page $page is not installed"
        fi
    done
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

wait "$lintian_run" || { cat "$work/lintian.log" >&2; fail "lintian finds errors or warnings"; }

echo "test-package: $(cd "$work" && echo *.deb) pass lintian and install and run"
