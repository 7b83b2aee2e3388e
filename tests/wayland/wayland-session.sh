#!/usr/bin/env bash
# Runs the window on a headless Wayland compositor of its own, beside the X server that xvfb-run
# gives it (as Xwayland would on a desktop).
# Usage: wayland-session.sh PLATFORM_PROBE UI_TESTS [--leak-canary]
# With --leak-canary (the sanitizer build), a leak planted in the window must still be reported.
set -euo pipefail
probe=$1
ui_tests=$2
leak_canary=${3:-}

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
for _ in $(seq 300); do
    [ -S "$runtime/kvx-wayland" ] && break
    sleep 0.1
done
[ -S "$runtime/kvx-wayland" ] || { cat "$runtime/weston.log" >&2; exit 1; }

# The window paints through shared memory. Qt 6.4 loads its EGL buffer integration, and with it
# the machine's graphics driver, only to ask whether it may draw the window's own decorations;
# without them no driver is loaded, and the run does not depend on which driver the machine has
# or on what that driver does (Mesa's software driver leaks on some processors, and unloads itself
# before LeakSanitizer could name it).
session=(WAYLAND_DISPLAY=kvx-wayland XDG_SESSION_TYPE=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1)
# What the dynamic loader loaded, to show that no driver was.
loaded=$runtime/loaded
traced=(LD_DEBUG=files LD_DEBUG_OUTPUT="$loaded")

expect_platform() {
    local expected=$1
    shift
    local chosen
    chosen=$(env "$@" "${traced[@]}" "$probe")
    if [ "$chosen" != "$expected" ]; then
        echo "with $*: runs on '$chosen', expected '$expected'" >&2
        exit 1
    fi
}
# Xwayland at hand: the window goes there, where it may be placed.
expect_platform xcb -u QT_QPA_PLATFORM "${session[@]}" DISPLAY="$DISPLAY"
# The user's own choice wins.
expect_platform wayland "${session[@]}" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=wayland
# Pure Wayland: nothing else to go to.
expect_platform wayland -u QT_QPA_PLATFORM -u DISPLAY "${session[@]}"

# Runs window tests on pure Wayland; prints what they printed, and fails as they do.
window_tests() {
    env -u DISPLAY "${session[@]}" "${traced[@]}" QT_QPA_PLATFORM=wayland "$ui_tests" "$@" 2>&1
}

# On pure Wayland, a close keeps the stored position.
output=$(window_tests --gtest_filter='WindowStartCloseTest.OnWayland*') || {
    echo "$output" >&2
    exit 1
}
if ! grep -q '^\[  PASSED  \] 1 test' <<<"$output"; then
    echo "$output" >&2
    echo "the Wayland close test did not run" >&2
    exit 1
fi

drivers=$(cat "$loaded".* | grep -oE 'file=[^ ]*(libEGL_|libGLX_|libvulkan_|_dri\.so)[^ ]*' |
    sed 's/^file=//' | sort -u | paste -sd ' ') || true
if [ -n "$drivers" ]; then
    echo "a graphics driver was loaded: $drivers" >&2
    exit 1
fi

if [ "$leak_canary" = --leak-canary ]; then
    output=$(window_tests --gtest_also_run_disabled_tests --gtest_filter='LeakCanary.*') && {
        echo "$output" >&2
        echo "the leak planted in the window was not reported" >&2
        exit 1
    }
    if ! grep -q 'Direct leak of 4242 byte(s) in 1 object(s)' <<<"$output"; then
        echo "$output" >&2
        echo "the leak planted in the window was not reported" >&2
        exit 1
    fi
fi
