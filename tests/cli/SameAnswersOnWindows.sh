#!/usr/bin/env bash
# kvx-crc-cli.exe under Wine must answer as the Linux program does, byte for byte: each case runs
# both programs on identical copies of a folder of configuration files and compares stdout, stderr,
# the exit status and what the folder holds afterwards (names, bytes, writability). First, the
# .exe's version resource must carry the Linux program's version.
# Usage: SameAnswersOnWindows.sh LINUX_PROGRAM WINDOWS_PROGRAM
# Wine keeps its prefix in WINEPREFIX, by default a folder "wine" beside WINDOWS_PROGRAM.
set -uo pipefail
if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -f "$2" ]; then
    echo "usage: $0 LINUX_PROGRAM WINDOWS_PROGRAM" >&2
    exit 2
fi

linux=$(realpath "$1")
windows=$(realpath "$2")
data=$(realpath "$(dirname "$0")/../data")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The .exe's version resource, which Windows shows in the file's properties: every field filled
# in, and the version the Linux program prints. strings lists each key with its value after it.
version=$("$linux" --version | awk '{ print $2 }')
resource=$(strings -el "$windows")
failures_before=$failures
for field in CompanyName FileDescription FileVersion LegalCopyright OriginalFilename ProductName \
    ProductVersion; do
    value=$(awk -v field="$field" 'found { print; exit } $0 == field { found = 1 }' <<<"$resource")
    if [ -z "$value" ]; then
        echo "FAIL version resource: no $field in $windows"
        failures=$((failures + 1))
    elif [[ $field == *Version && $value != "$version" ]]; then
        echo "FAIL version resource: $field is \"$value\", the program's version is \"$version\""
        failures=$((failures + 1))
    fi
done
[ "$failures" -ne "$failures_before" ] || echo "ok   version resource ($version)"

source "$(dirname "$0")/WineConsole.sh"
run_windows() { HOME="$WINEPREFIX/home" "$wine" "$windows" "$@"; }

# Root may write a read-only file on Linux, which nobody may on Windows: the Linux program runs
# as an ordinary user, from a copy that user can reach, on files of its own.
install -m 755 "$linux" "$work/kvx-crc-cli"
chmod 755 "$work"
if [ "$(id -u)" -eq 0 ]; then
    run_linux() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$work/kvx-crc-cli" "$@"; }
    own_linux() { chown -R nobody:nogroup "$1"; }
else
    run_linux() { "$work/kvx-crc-cli" "$@"; }
    own_linux() { :; }
fi
own_windows() { :; }

# The folder every case starts from: the right file (CRLF line ends), a wrong one (SRDO 1's
# refresh time changed) under a non-ASCII name, with LF line ends, read-only, with a second name,
# one the device would refuse (an even COB-ID1 of SRDO 2), a letter and a folder.
template=$work/template
mkdir -p "$template/Ordner"
cp "$data/kvx-node5.dcf" "$data/safety-io-node7.dcf" "$template/"
sed '/^\[1301sub2\]/,/^\r$/s/^ParameterValue=25\r$/ParameterValue=30\r/' "$data/kvx-node5.dcf" \
    >"$template/Prüfstand-Achse2.dcf"
sed 's/\r$//' "$template/Prüfstand-Achse2.dcf" >"$template/Achse3-LF.dcf"
cp "$template/Prüfstand-Achse2.dcf" "$template/schreibgeschützt.dcf"
cp "$template/Prüfstand-Achse2.dcf" "$template/erster-name.dcf"
ln "$template/erster-name.dcf" "$template/zweiter-name.dcf"
sed 's/^ParameterValue=0x111\r$/ParameterValue=0x110\r/' "$data/kvx-node5.dcf" \
    >"$template/cob-id-gerade.dcf"
printf 'Dear colleague,\nthe new axis is ready.\n' >"$template/Brief.txt"
# The right file's concise DCF, and the same cut short.
"$linux" concise "$data/kvx-node5.dcf" -o "$template/knoten5.bin" >/dev/null
head -c 20 "$template/knoten5.bin" >"$template/kaputt.bin"
chmod -R a+rwX "$template" && chmod 444 "$template/schreibgeschützt.dcf"

# Requests for --batch, the README's among them; one with a CRLF line end and one with a NUL byte.
input=$work/input
mkdir -p "$input"
: >"$input/none"
cat >"$input/requests" <<'EOF'
{"tab":"speed","fields":{"integration-time":"200"}}
{"tab":"srdo1","fields":{"cob-id1":"0x105"}}
{"tab":"srdo1","fields":{"cob-id1":"0x100"}}
{"tab":"srdo2","fields":{"cob-id1":"0x100","refresh-time":"9"},"lenient":true}
{"tab":"position","fields":{"preset":"Größe"}}
{"tab":"speed","fields":{"preset":"-1"},"lenient":true}
{"tab":"srdo3"}
{"tab":"srdo1","tab":"srdo2"}
not json at all
EOF
printf '{"tab":"position"}\r\n{"tab":"srdo1","fields":{"srvt":"2\0000"}}\n' >>"$input/requests"

# What the folder holds: each name with its type and whether its owner may write it (all that
# Windows keeps of the mode: its read-only attribute), and each file's checksum.
folder_listing() {
    (cd "$1" && find . -mindepth 1 -printf '%y %M %p\n' |
        awk '{ $2 = substr($2, 3, 1) == "w" ? "writable" : "read-only"; print }' |
        LC_ALL=C sort && find . -type f -exec cksum {} + | LC_ALL=C sort)
}

# same NAME EXIT INPUT ARGS...: runs both programs with ARGS and the file INPUT on stdin, each in
# a fresh copy of the template folder, and reports each difference. The Linux program must exit
# with EXIT, so that a case tests what its name says. The program names itself in its messages,
# never its path, so the answers compare as they are.
same() {
    local name=$1 expected=$2 stdin=$input/$3 side differences=""
    shift 3
    for side in linux windows; do
        rm -rf "${work:?}/$side" && cp -a "$template" "$work/$side" && "own_$side" "$work/$side"
        (cd "$work/$side" && "run_$side" "$@" <"$stdin" >"$work/$side.out" 2>"$work/$side.err")
        echo $? >"$work/$side.status"
        folder_listing "$work/$side" >"$work/$side.folder"
    done
    for part in out err status folder; do
        cmp -s "$work/linux.$part" "$work/windows.$part" || differences+=" $part"
    done
    if [ -n "$differences" ]; then
        echo "FAIL $name: differs in$differences"
        for part in $differences; do
            diff -u --label linux --label windows <(cat -A "$work/linux.$part") \
                <(cat -A "$work/windows.$part") | head -20
        done
        failures=$((failures + 1))
    elif [ "$(cat "$work/linux.status")" -ne "$expected" ]; then
        echo "FAIL $name: exit $(cat "$work/linux.status") on both, expected $expected"
        failures=$((failures + 1))
    else
        echo "ok   $name (exit $expected)"
    fi
}

started=$(date +%s)
[ -d "$WINEPREFIX/drive_c" ] || HOME="$WINEPREFIX/home" "$wine" wineboot --init >/dev/null 2>&1
# One server for all cases, instead of one started and stopped for each.
"$wineserver" -p
trap '"$wineserver" -k; rm -rf "$work"' EXIT
echo "Wine ready after $(($(date +%s) - started)) s"

# Signatures from fields: every tab, strict and lenient, non-ASCII texts, the README's examples.
same "design-time srdo1" 0 none srdo1
same "srdo2 with every field" 0 none srdo2 direction=0 refresh-time=0x64 srvt=20 cob-id1=0x121 \
    cob-id2=0x122
same "record of position" 0 none --record position preset=0x12345678
same "json of speed" 0 none --json speed direction=8 preset=4294967295 integration-time=200
same "strict refusal" 2 none srdo1 cob-id1=0x100
same "strict refusal of non-ASCII text" 2 none position preset=Größe
same "strict refusal of a negative preset" 2 none position preset=-1
same "lenient reset" 0 none --lenient srdo1 cob-id1=0x100
same "lenient speed, every field reset" 0 none --lenient speed speed-source=1 \
    integration-time=150 multiplier=x divisor=0x2 preset=-1
same "lenient json with non-ASCII text" 0 none --lenient --json srdo2 refresh-time=Zeit-ä
same "batch" 1 requests --batch
same "batch lenient" 1 requests --batch --lenient

# Help, version and usage errors.
same "help" 0 none --help
same "version" 0 none --version
same "no arguments" 2 none
same "unknown tab" 2 none srdo3
same "unknown option" 2 none --verbose srdo1
same "unknown short option" 2 none srdo1 -x
same "end of options" 2 none check -- -x.dcf
same "version after a command" 0 none check kvx-node5.dcf --version
same "json with record" 2 none --json --record srdo1
same "field given twice" 2 none srdo1 srvt=20 srvt=20
same "check with two files" 2 none check kvx-node5.dcf Prüfstand-Achse2.dcf
same "sign with json" 2 none sign --json kvx-node5.dcf

# Configuration files: check and sign, under non-ASCII names, with either line end.
same "check a right file" 0 none check kvx-node5.dcf
same "check json" 0 none check --json kvx-node5.dcf
same "check with another node-ID" 1 none check --node-id 0x7F kvx-node5.dcf
same "check a wrong file with a non-ASCII name" 1 none check Prüfstand-Achse2.dcf
same "check json of a non-ASCII name" 1 none check --json Prüfstand-Achse2.dcf
same "check require-all" 1 none check --require-all Prüfstand-Achse2.dcf
same "check LF line ends" 1 none check Achse3-LF.dcf
same "check a refused COB-ID" 1 none check cob-id-gerade.dcf
same "sign a non-ASCII name" 0 none sign Prüfstand-Achse2.dcf
same "sign LF line ends" 0 none sign Achse3-LF.dcf
same "sign a right file" 0 none sign kvx-node5.dcf
same "sign into a non-ASCII output" 0 none sign Prüfstand-Achse2.dcf -o Ausgabe-ß.dcf
same "sign to stdout" 0 none sign Prüfstand-Achse2.dcf -o -
same "sign a refused COB-ID" 1 none sign cob-id-gerade.dcf
same "sign with a node-ID" 1 none sign --node-id 6 kvx-node5.dcf
same "check another device's SRDOs" 1 none check --profile cia304 safety-io-node7.dcf
same "check json of another device's SRDOs" 1 none check --json --profile=cia304 \
    safety-io-node7.dcf
same "sign another device's SRDOs" 0 none sign --profile cia304 safety-io-node7.dcf
same "unknown profile" 2 none check --profile cia401 safety-io-node7.dcf

# The write plan and concise DCFs.
same "plan of a right file" 0 none plan kvx-node5.dcf
same "plan json" 0 none plan --json kvx-node5.dcf
same "plan of a wrong file with a non-ASCII name" 1 none plan Prüfstand-Achse2.dcf
same "concise into a non-ASCII name" 0 none concise kvx-node5.dcf -o Knoten-ä.bin
same "concise of a wrong file" 1 none concise Prüfstand-Achse2.dcf -o falsch.bin
same "concise check" 0 none concise --check knoten5.bin kvx-node5.dcf
same "concise check against a wrong file" 1 none concise --check knoten5.bin Prüfstand-Achse2.dcf
same "concise check of a malformed file" 2 none concise --check kaputt.bin kvx-node5.dcf

# Files that cannot be read or written.
same "check a missing file" 2 none check fehlt.dcf
same "sign a missing file" 2 none sign fehlt.dcf
same "sign a read-only file" 2 none sign schreibgeschützt.dcf
same "sign over a read-only output" 2 none sign Prüfstand-Achse2.dcf -o schreibgeschützt.dcf
same "sign into a missing folder" 2 none sign Prüfstand-Achse2.dcf -o fehlt/aus.dcf
same "sign a file with a second name" 2 none sign zweiter-name.dcf
same "check a letter" 2 none check Brief.txt
same "check a folder" 2 none check Ordner

# A full disk, where this machine lets a small file system be mounted for it (root).
full=$work/full
mkdir "$full"
if mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
    trap 'umount "$full"; "$wineserver" -k; rm -rf "$work"' EXIT
    head -c 1M /dev/zero >"$full/filler" 2>/dev/null
    chmod 777 "$full"
    same "sign onto a full disk" 2 none sign Prüfstand-Achse2.dcf -o "$full/Ausgabe.dcf"
else
    echo "skip sign onto a full disk: no file system can be mounted here"
fi

echo "$(($(date +%s) - started)) s in all"
exit $((failures != 0))
