# The error is logged with errno, heading, text and a trace-back (TRACEBACK=OFF does not
# count once the log exists) naming our routines; the log ends with the end line, and the
# output file being written was deleted by the abandon routine.
log=tmp/svctoolc66d0000.syslog
[ ! -e out.nc ] || { echo "output left behind"; exit 1; }
sed -n '7,9p' "$log" | sed 's/ in line [0-9]* of .*svc_error.cpp$/ in line N of SVC/' | diff -u - <(printf '%s\n' 'errno=0' '*** ERROR code 901 in line N of SVC' '+++ out of memory: 64 bytes') || exit 1
tb=$(grep -E '^\[ ?[0-9]+\] [0-9a-f]{8,}  ' "$log")
for name in 'raise_error\(int' 'ERROR_vraise\(char const\*' 'ERROR_raise\(char const\*' 'run_error\(std::vector' 'MAIN__ \+0x'; do
  echo "$tb" | grep -E "^\[ ?[0-9]+\] [0-9a-f]+  .*$name.* \(svctool\)$" >/dev/null || { echo "no frame of $name"; exit 1; }
done
tail -n 3 "$log" | diff -u - <(printf '%s\n' 'Returned from last error handler' '@@@ End of session Tue Nov 14 22:13:20 2023' '')
