#!/usr/bin/env bash
# Ends the private CUPS schedulers that cups-start.sh started in the FOLDERs given.
set -u
for folder in "$@"; do
    pkill -f -- "cupsd -c $folder/etc/cupsd.conf" || true
done
rm -f /etc/cups/cups-pdf-KvxTestPdf.conf
exit 0
