log=tmp/svctoolc66d0000.syslog
[ ! -e out.nc ] || { echo "output left behind"; exit 1; }
grep -A2 '^\*\*\* COLLAPSE:: in line [0-9]* of .*svc_error.cpp$' "$log" | tail -n 2 | sed 's/ [0-9a-f]*  / ADDR  /' |
  grep -E -x '\+\+\+ no way on|\[ 1\] ADDR  .*call_trace_back.*' | wc -l | grep -x 2 >/dev/null || { echo "collapse lines"; exit 1; }
tail -n 1 "$log" | grep -x '' >/dev/null && grep -x '@@@ End of session Tue Nov 14 22:13:20 2023' "$log" >/dev/null
