log=tmp/svctoolc66d0000.syslog
grep -A1 '^\*\*\* INTERNAL ERROR in line [0-9]* of .*svc_error.cpp$' "$log" | tail -n 1 | grep -x '+++ state lost' >/dev/null
