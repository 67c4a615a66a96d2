# A log name of 255 characters or more is not used: the log is "system_log" here.
[ -f system_log ] || { echo "no system_log"; ls; exit 1; }
grep -x '@@@ End of session Tue Nov 14 22:13:20 2023' system_log >/dev/null
