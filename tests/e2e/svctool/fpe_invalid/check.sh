# The trapped operation ends the run through the fatal path: error 8 with the exception's
# text, the output being written abandoned, the log ended.
log=tmp/svctoolc66d0000.syslog
[ ! -e out.nc ] || { echo "output left behind"; exit 1; }
grep -A1 '^\*\*\* ERROR code 8 in line [0-9]* of .*fp.cpp$' "$log" | tail -n 1 | grep -x '+++ Floating Point Invalid Operation' >/dev/null || { echo "error lines"; exit 1; }
grep -E '^\[ ?[0-9]+\] [0-9a-f]+  .*run_fpe\(std::vector.* \(svctool\)$' "$log" >/dev/null || { echo "trace-back"; exit 1; }
grep -x '@@@ End of session Tue Nov 14 22:13:20 2023' "$log" >/dev/null
