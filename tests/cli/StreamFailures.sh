#!/bin/sh
# kvx-crc-cli as a shell runs it, with a standard stream that fails: every case must end within
# its time with exit status 3 and exactly one line on stderr that names the stream and says why.
# Usage: StreamFailures.sh PROGRAM EXAMPLE.dcf NETWORK-FOLDER

cli=$1
network=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A reader that went away must show as a failed write; SIGPIPE would end the program unseen.
trap '' PIPE
request='{"tab":"srdo1"}'
# A configuration file whose position signature sign has to write.
zeroed=$work/zeroed.dcf
sed 's/ParameterValue=0xBB6D/ParameterValue=0x0000/' "$2" >"$zeroed"
failures=0

# Runs the program, keeping its exit status and its stderr; a program that keeps reading after
# its output is gone is stopped and fails with status 124.
kvx() {
    timeout 20 "$cli" "$@" 2>"$work/err"
    echo $? >"$work/status"
}

# check NAME STREAM WHY COMMAND: runs the shell command, which calls kvx once.
check() {
    rm -f "$work/err" "$work/status"
    eval "$4"
    status=$(cat "$work/status")
    lines=$(wc -l <"$work/err")
    if [ "$status" -ne 3 ] || [ "$lines" -ne 1 ] ||
        ! grep -qx "kvx-crc-cli: cannot $2: $3" "$work/err"; then
        echo "FAIL $1: exit status $status, stderr:"
        cat "$work/err"
        failures=$((failures + 1))
    else
        echo "ok   $1: $(cat "$work/err")"
    fi
}

check "single run to a full device" "write standard output" "the disk is full" 'kvx srdo1 >/dev/full'
check "record to a closed stdout" "write standard output" "it is closed" 'kvx --record srdo1 >&-'
check "json to a full device" "write standard output" "the disk is full" 'kvx --json srdo1 >/dev/full'
check "help to a full device" "write standard output" "the disk is full" 'kvx --help >/dev/full'
check "version to a closed stdout" "write standard output" "it is closed" 'kvx --version >&-'
check "one request to a full device" "write standard output" "the disk is full" \
    'echo "$request" | kvx --batch >/dev/full'
check "endless requests to a full device" "write standard output" "the disk is full" \
    'yes "$request" 2>/dev/null | kvx --batch >/dev/full'
check "endless requests to a reader that left" "write standard output" \
    "the reader went away" \
    'yes "$request" 2>/dev/null | kvx --batch | head -c0'
check "requests from a directory" "read standard input" "it is a folder" 'kvx --batch </'
check "signed file to a full device" "write standard output" "the disk is full" \
    'kvx sign "$zeroed" -o - >/dev/full'
check "signed file to a closed stdout" "write standard output" "it is closed" \
    'kvx sign "$zeroed" -o - >&-'
check "requests from a closed stdin" "read standard input" "it is closed" 'kvx --batch <&-'

# A shell leaves SIGPIPE at its default, which ends a program at its first write into a pipe
# nobody reads any more: the program itself must turn that into the failed write above.
trap - PIPE
# A pipe whose reader has gone before the program starts: the FIFO is opened for reading and
# writing (so that opening it for writing does not wait), and then the reading end is closed.
mkfifo "$work/gone"
exec 4<>"$work/gone" 5>"$work/gone" 4<&-
check "network to a reader that left, SIGPIPE default" "write standard output" \
    "the reader went away" 'kvx network "$network" >&5'
check "endless requests to a reader that left, SIGPIPE default" "write standard output" \
    "the reader went away" \
    'yes "$request" 2>/dev/null | kvx --batch | head -c0'
exec 5>&-

exit $((failures != 0))
