#!/usr/bin/env bash
# kvx-crc-cli.exe sign under Wine while another program uses the file (tests/cli/FileInUse.c, built
# here with MinGW-w64): it keeps the file open, or takes its name whenever the name is free. Each
# outcome must be one the case allows (exit status, stderr, what the file holds afterwards), and
# nothing but the file may be left in the folder: no temporary file of ours, none of Wine's.
# Usage: FileInUseOnWindows.sh WINDOWS_PROGRAM
# Wine keeps its prefix in WINEPREFIX, by default a folder "wine" beside WINDOWS_PROGRAM.
set -uo pipefail
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 WINDOWS_PROGRAM" >&2
    exit 2
fi

windows=$(realpath "$1")
here=$(realpath "$(dirname "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

source "$here/WineConsole.sh"
export HOME=$WINEPREFIX/home

x86_64-w64-mingw32-gcc -municode -O2 -Wall -Wextra -Werror -o "$work/FileInUse.exe" \
    "$here/FileInUse.c" || exit 2
# The file to sign: the right one with its signature zeroed; signed, it is the right one again.
signed=$here/../data/kvx-node5.dcf
sed 's/^ParameterValue=0xBB6D\r$/ParameterValue=0x0000\r/' "$signed" >"$work/unsigned.dcf"
cmp -s "$work/unsigned.dcf" "$signed" && echo "the file to sign is already signed" >&2 && exit 2

# One outcome of a run: exit status, what a.dcf holds (signed, unsigned, missing or other) and
# stderr; a second line lists whatever else the folder holds.
sign_once() {
    local mode=$1 folder=$work/folder state
    rm -rf "$folder" && mkdir "$folder" && cp "$work/unsigned.dcf" "$folder/a.dcf"
    (cd "$folder" && "$wine" "$work/FileInUse.exe" "$mode" a.dcf 2 >"$work/helper.out") &
    for _ in $(seq 100); do grep -q ready "$work/helper.out" 2>/dev/null && break; sleep 0.1; done
    (cd "$folder" && "$wine" "$windows" sign a.dcf >/dev/null 2>"$work/err")
    local status=$?
    wait
    if [ ! -e "$folder/a.dcf" ]; then state=missing
    elif cmp -s "$folder/a.dcf" "$signed"; then state=signed
    elif cmp -s "$folder/a.dcf" "$work/unsigned.dcf"; then state=unsigned
    else state=other; fi
    echo "$status $state $(cat "$work/err")"
    (cd "$folder" && find . -mindepth 1 ! -name a.dcf -printf '%P %s bytes\n')
}

# check NAME MODE RUNS ALLOWED...: signs RUNS times while the helper uses the file in MODE; each
# outcome must be one of ALLOWED, and the folder must hold nothing else.
check() {
    local name=$1 mode=$2 runs=$3 run outcome bad=0 seen=""
    shift 3
    for run in $(seq "$runs"); do
        outcome=$(sign_once "$mode")
        local first=${outcome%%$'\n'*}
        if [ "$first" != "$outcome" ] || ! printf '%s\n' "$@" | grep -qxF -- "$first"; then
            echo "FAIL $name, run $run: $outcome"
            bad=1
        fi
        seen+=$'\n'"$first"
    done
    if [ "$bad" -eq 0 ]; then
        echo "ok   $name:$(sort <<<"${seen#$'\n'}" | uniq -c | sed 's/^ *\([0-9]*\) / \1x /; s/$/;/' | tr -d '\n')"
    fi
    failures=$((failures + bad))
}

"$wineserver" -p
trap '"$wineserver" -k; rm -rf "$work"' EXIT

refused="kvx-crc-cli: cannot write a.dcf: permission denied; nothing was written"
check "kept open, not to be renamed" keep 2 "2 unsigned $refused"
check "kept open, to be renamed" keep-deletable 2 "0 signed "
# The swap through Wine's ReplaceFileW leaves the name free for a moment, and the helper then takes
# it: the new file is put in the free place, or the helper's file stays and is reported.
check "name taken while free" take 6 "0 signed " \
    "2 missing kvx-crc-cli: cannot write a.dcf: it changed since it was read; nothing was written"

exit $((failures != 0))
