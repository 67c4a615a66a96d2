# A read-only temporary directory: the log can be neither created nor deleted, so the run
# stops with status 1 after the framed messages. Permissions do not bind the super-user, so
# the check is made only for another user.
if [ "$(id -u)" = 0 ]; then echo "read-only directory check skipped for the super-user"; exit 0; fi
mkdir ro && chmod 555 ro
rc=0
VNRX_TMP_DIR="$WORK/ro" VNRX_TEST_CLOCK=1700000000 "$BIN/svctool" error note x 0 >ro.out 2>ro.err || rc=$?
chmod 755 ro
[ "$rc" = 1 ] || { echo "status $rc"; exit 1; }
grep -x "Failed to open the log file \"$WORK/ro/svctoolc66d0000.syslog\"." ro.err >/dev/null &&
grep -x "Tried to delete the existing log file \"$WORK/ro/svctoolc66d0000.syslog\", but failed." ro.err >/dev/null &&
grep "^+++ UNIX ERROR: errno [0-9]*: .*Trying to remove $WORK/ro/svctoolc66d0000.syslog\$" ro.err >/dev/null
