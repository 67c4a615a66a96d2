# The signal is logged as an error with its number, a trace-back follows, the output being
# written is abandoned.
log=tmp/svctoolc66d0000.syslog
[ ! -e out.nc ] || { echo "output left behind"; exit 1; }
grep -A1 '^\*\*\* ERROR code 11 in line [0-9]* of .*error.cpp$' "$log" | tail -n 1 | grep -x '+++ O/S ERROR: signal 11, code 00000000' >/dev/null || { echo "error lines"; exit 1; }
grep -E '^\[ ?[0-9]+\] [0-9a-f]+  .*general_fault_handler\(int, int\).* \(svctool\)$' "$log" >/dev/null || { echo "trace-back"; exit 1; }
grep -x '@@@ End of session Tue Nov 14 22:13:20 2023' "$log" >/dev/null
grep -E "run_segv\(std::vector.* \(svctool\)$" tmp/svctoolc66d0000.syslog >/dev/null || { echo "faulting routine not in the trace-back"; exit 1; }
