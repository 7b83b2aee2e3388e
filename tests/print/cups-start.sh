#!/usr/bin/env bash
# Starts a private CUPS scheduler. Usage: cups-start.sh FOLDER [PDF_OUTPUT_FOLDER]
# With an output folder it gets one CUPS-PDF queue, its default printer, writing there; without one
# it has no printer at all. Clients reach it with CUPS_SERVER=FOLDER/cups.sock; cups-stop.sh FOLDER
# ends it. The machine's own CUPS set-up is not touched, except for a configuration file of the
# queue's own that tells CUPS-PDF where to write.
set -euo pipefail
folder=$1
output=${2:-}
queue=KvxTestPdf

if [ "$(id -u)" -ne 0 ]; then
    echo "The print service tests start cupsd and need root." >&2
    exit 77
fi

"$(dirname "$0")/cups-stop.sh" --keep-queue-settings "$folder"
rm -rf "$folder"
mkdir -p "$folder"/{etc/ppd,spool/tmp,cache,state,log}
chmod 0755 "$folder" "$folder"/etc

cat >"$folder/etc/cupsd.conf" <<CONF
Listen $folder/cups.sock
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$folder/etc/cups-files.conf" <<CONF
ServerRoot $folder/etc
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
CONF
/usr/sbin/cupsd -c "$folder/etc/cupsd.conf" -s "$folder/etc/cups-files.conf"
for _ in $(seq 300); do
    [ -S "$folder/cups.sock" ] && break
    sleep 0.1
done
[ -S "$folder/cups.sock" ] || { echo "cupsd did not start: see $folder/log" >&2; exit 1; }
[ -n "$output" ] || exit 0

# CUPS-PDF reads its settings from a fixed place; the queue's device names a file of its own.
mkdir -p "$output"
chmod 0777 "$output"
cat >"/etc/cups/cups-pdf-$queue.conf" <<CONF
Out $output
AnonDirName $output
Label 0
CONF
ppd=$(find /usr/share/ppd/cups-pdf -name '*.ppd' | head -n 1)
lpadmin -h "$folder/cups.sock" -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" 2>/dev/null
lpadmin -h "$folder/cups.sock" -d "$queue"
