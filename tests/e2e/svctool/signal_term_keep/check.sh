# The kept log gets its end line, written from the signal handler.
log=tmp/svctoolc66d0000.syslog
grep -x '+++ before the signal' "$log" >/dev/null || { echo "note missing"; exit 1; }
tail -n 2 "$log" | diff -u - <(printf '%s\n' '@@@ End of session Tue Nov 14 22:13:20 2023' '')
