#!/usr/bin/env bash
# Runs the window on a headless Wayland compositor of its own, beside the X server that xvfb-run
# gives it (as Xwayland would on a desktop). Usage: wayland-session.sh PLATFORM_PROBE UI_TESTS
set -euo pipefail
probe=$1
ui_tests=$2

command -v weston >/dev/null || { echo "weston is not installed" >&2; exit 77; }
runtime=$(mktemp -d)
weston_pid=
cleanup() {
    [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=kvx-wayland --idle-time=0 \
    --log="$runtime/weston.log" &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/kvx-wayland" ] && break
    sleep 0.1
done
[ -S "$runtime/kvx-wayland" ] || { cat "$runtime/weston.log" >&2; exit 1; }

expect_platform() {
    local expected=$1
    shift
    local chosen
    chosen=$(env "$@" "$probe")
    if [ "$chosen" != "$expected" ]; then
        echo "with $*: runs on '$chosen', expected '$expected'" >&2
        exit 1
    fi
}
session=(WAYLAND_DISPLAY=kvx-wayland XDG_SESSION_TYPE=wayland)
# Xwayland at hand: the window goes there, where it may be placed.
expect_platform xcb -u QT_QPA_PLATFORM "${session[@]}" DISPLAY="$DISPLAY"
# The user's own choice wins.
expect_platform wayland "${session[@]}" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=wayland
# Pure Wayland: nothing else to go to.
expect_platform wayland -u QT_QPA_PLATFORM -u DISPLAY "${session[@]}"

# On pure Wayland, a close keeps the stored position.
output=$(env -u DISPLAY "${session[@]}" QT_QPA_PLATFORM=wayland \
    "$ui_tests" --gtest_filter='WindowStartCloseTest.OnWayland*' 2>&1) || {
    echo "$output" >&2
    exit 1
}
if ! grep -q '^\[  PASSED  \] 1 test' <<<"$output"; then
    echo "$output" >&2
    echo "the Wayland close test did not run" >&2
    exit 1
fi
