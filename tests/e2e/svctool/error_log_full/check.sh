# A log that cannot grow (a file size limit of 4 KB stands for a full disk) is rewound to
# byte 1536 with the rewind lines, keeping its header, and the run goes on to its normal end.
mkdir full
out=$( (trap '' XFSZ; ulimit -f 4; VNRX_TMP_DIR="$WORK/full" VNRX_KEEP_SYSTEM_LOG=1 VNRX_TEST_CLOCK=1700000000 \
        "$BIN/svctool" error note "a note of some length" 20) 2>/dev/null ) || { echo "status $?"; exit 1; }
[ "$out" = " noted 20" ] || { echo "output: $out"; exit 1; }
log=full/svctoolc66d0000.syslog
head -n 1 "$log" | grep '^\*\*\* system log created by ' >/dev/null || { echo "header lost"; exit 1; }
grep -E '^\*\* Log file rewound on error \(disk full\?\) [0-9]+ times? \*\*$' "$log" >/dev/null || { echo "no rewind line"; exit 1; }
[ "$(stat -c %s "$log")" -le 4096 ] || { echo "log larger than the limit"; exit 1; }
