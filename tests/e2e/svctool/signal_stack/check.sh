# An exhausted stack is reported like any segmentation fault (the handler has a stack of its
# own); the trace-back stops at level 999 although the recursion goes deeper.
log=tmp/svctoolc66d0000.syslog
grep -x '+++ O/S ERROR: signal 11, code 00000000' "$log" >/dev/null || { echo "error line"; exit 1; }
last=$(grep -E '^\[ ?[0-9]+\] ' "$log" | tail -n 1)
echo "$last" | grep -E '^\[99[0-9]\] [0-9a-f]+  .*descend\(int\)' >/dev/null || { echo "last level: $last"; exit 1; }
grep -x '@@@ End of session Tue Nov 14 22:13:20 2023' "$log" >/dev/null
