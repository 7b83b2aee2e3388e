#!/usr/bin/env bash
# Ends the private CUPS schedulers that cups-start.sh started in the FOLDERs given, and removes the
# CUPS-PDF queue's settings unless --keep-queue-settings comes first. With --remove ROOT last, the
# folder ROOT that holds them all goes too.
set -u
keep_settings=false
if [ "${1:-}" = --keep-queue-settings ]; then
    keep_settings=true
    shift
fi
remove=""
if [ $# -ge 2 ] && [ "${*: -2:1}" = --remove ]; then
    remove=${*: -1}
    set -- "${@:1:$#-2}"
fi
for folder in "$@"; do
    # cupsd runs as a daemon and re-executes itself, so it is found by its configuration file.
    pkill -f -- "$folder/etc/cupsd.conf" || true
done
$keep_settings || rm -f /etc/cups/cups-pdf-KvxTestPdf.conf
[ -z "$remove" ] || rm -rf -- "$remove"
exit 0
