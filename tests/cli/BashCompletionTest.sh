#!/usr/bin/env bash
# The bash completion of kvx-crc-cli: a table of typed lines and what Tab offers after each, then
# the program's own --help against it, so that neither gains a command, tab, field, option or
# profile the other lacks.
# Usage: BashCompletionTest.sh PROGRAM COMPLETION_FILE
set -uo pipefail
if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -f "$2" ]; then
    echo "usage: $0 PROGRAM COMPLETION_FILE" >&2
    exit 2
fi
program=$(realpath "$1")
# shellcheck source=/dev/null
source "$2"
failures=0

# What Tab offers at the end of LINE, sorted, on one line. The line is split as bash splits it for
# a completion: at blanks, and at "=" (the word under the cursor then starts after it).
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'
offers() {
    local line=$1 word
    local -a blank_split
    read -ra blank_split <<<"$line"
    COMP_WORDS=()
    for word in "${blank_split[@]}"; do
        while [[ $word == *=* ]]; do
            [ -z "${word%%=*}" ] || COMP_WORDS+=("${word%%=*}")
            COMP_WORDS+=("=")
            word=${word#*=}
        done
        [ -z "$word" ] || COMP_WORDS+=("$word")
    done
    [[ $line != *' ' ]] || COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
    COMPREPLY=()
    _kvx_crc_cli
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' '
}

expect() {
    local name=$1 line=$2 expected=$3 offered
    offered=$(offers "$line")
    if [ "$offered" = "$expected" ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: \"$line\" offers \"$offered\", expected \"$expected\""
        failures=$((failures + 1))
    fi
}

# The file cases run in a folder of each kind of file the program reads.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
mkdir Ordner
touch node5.dcf Node7.EDS knoten5.bin Brief.txt

expect "command" "kvx-crc-cli ch" "check"
expect "commands and tabs" "kvx-crc-cli s" "sign speed srdo1 srdo2"
expect "option of check" "kvx-crc-cli check x.dcf --pro" "--profile"
expect "options of sign" "kvx-crc-cli sign x.dcf -" "--node-id --profile -o"
expect "profiles" "kvx-crc-cli check x.dcf --profile " "cia304 kvx"
expect "profile after =" "kvx-crc-cli check x.dcf --profile=c" "cia304"
expect "profile of one file" "kvx-crc-cli network --profile node5.dcf=k" "kvx"
expect "node-ID" "kvx-crc-cli check x.dcf --node-id " ""
expect "fields" "kvx-crc-cli srdo1 cob" "cob-id1= cob-id2="
expect "fields of a tab in capitals" "kvx-crc-cli SPEED in" "integration-time="
expect "field after options and fields" "kvx-crc-cli --lenient srdo2 cob-id1=0x121 r" \
    "refresh-time="
expect "field's value" "kvx-crc-cli srdo1 srvt=2" ""
expect "configuration files" "kvx-crc-cli check " "Node7.EDS Ordner node5.dcf"
expect "any file where none is one" "kvx-crc-cli plan B" "Brief.txt"
expect "one file only" "kvx-crc-cli check node5.dcf " ""
expect "sign's output" "kvx-crc-cli sign node5.dcf -o " "Node7.EDS Ordner node5.dcf"
expect "concise output" "kvx-crc-cli concise node5.dcf -o " "Ordner knoten5.bin"
expect "concise check's NODE.bin" "kvx-crc-cli concise --check " "Ordner knoten5.bin"
expect "concise check's FILE" "kvx-crc-cli concise --check knoten5.bin n" "node5.dcf"
expect "network's files" "kvx-crc-cli network node5.dcf " "Node7.EDS Ordner node5.dcf"
expect "network's concise folder" "kvx-crc-cli network --concise " "Ordner"
expect "arguments after --" "kvx-crc-cli check -- -" ""

# The program's own lists. Its usage lines name each form (a command, or TAB after the options)
# and the options it takes; lines of blanks continue a form.
help=$("$program" --help) || { echo "FAIL $program --help"; exit 1; }
sorted() { tr ' ' '\n' | grep . | LC_ALL=C sort -u | paste -sd ' '; }
option_pattern='(^|[[ |])--?[a-z][a-z-]*'
options_of() { grep -oE -- "$option_pattern" | sed 's/^[[ |]//' | sorted; }

# TAB's lines: "  srdo1 (object ...", then its fields indented further.
declare -A fields=()
tab=""
while IFS= read -r line; do
    if [[ $line =~ ^\ \ ([a-z0-9-]+)\ \(object ]]; then
        tab=${BASH_REMATCH[1]} && fields[$tab]=""
    elif [[ -n $tab && $line =~ ^\ \ \ \ ([a-z0-9-]+)\  ]]; then
        fields[$tab]+=" ${BASH_REMATCH[1]}="
    else
        tab=""
    fi
done <<<"$help"
[ ${#fields[@]} -gt 0 ] || { echo "FAIL no tabs found in the help"; failures=$((failures + 1)); }
for tab in "${!fields[@]}"; do
    expect "help's fields of $tab" "kvx-crc-cli $tab " "$(sorted <<<"${fields[$tab]}")"
done

declare -A form_options=()
commands=""
form=""
while IFS= read -r line; do
    [ -n "$line" ] || break
    if [[ $line =~ kvx-crc-cli\ ([^ ]+) ]]; then
        form=${BASH_REMATCH[1]}
        [[ $form != [a-z]* ]] || commands+=" $form"
    fi
    form_options[$form]+=" $(options_of <<<"$line")"
done <<<"$help"
any_tab=$(sorted <<<"${!fields[*]}" | cut -d' ' -f1)
expect "help's commands and tabs" "kvx-crc-cli " "$(sorted <<<"$commands ${!fields[*]}")"
for form in "${!form_options[@]}"; do
    case $form in
    --*) ;; # an option's form; the options before any form are checked below
    \[*) expect "help's options of a tab" "kvx-crc-cli $any_tab -" \
        "$(sorted <<<"${form_options[$form]}")" ;;
    *) expect "help's options of $form" "kvx-crc-cli $form x.dcf -" \
        "$(sorted <<<"${form_options[$form]}")" ;;
    esac
done

# Every option the help lists, also those no usage line shows (-h, --version), is offered before
# any form, after a tab or after a command.
offered=" $(offers "kvx-crc-cli -") $(offers "kvx-crc-cli $any_tab -") "
for command in $commands; do
    offered+=" $(offers "kvx-crc-cli $command x.dcf -") "
done
for option in $(options_of <<<"$help"); do
    if [[ $offered != *" $option "* ]]; then
        echo "FAIL the help's option $option is offered nowhere"
        failures=$((failures + 1))
    fi
done

# The profiles, as the program lists them when refusing one: "takes kvx or cia304, not ...".
profiles=$("$program" --profile "" 2>&1 | sed -n 's/.*--profile takes \(.*\), not .*/\1/p' |
    sed 's/,\| or / /g')
expect "the program's profiles" "kvx-crc-cli check x.dcf --profile " "$(sorted <<<"$profiles")"

exit $((failures != 0))
