# Runs h15tool in the work directory of a case and compares its standard output with the
# case's h15tool.expected (and its status with h15tool.status, default 0). When the case has
# nc.expected, the NC output file out.nc must equal it; when it has listing.lines, each of
# its lines must be a whole line of the listing out.lst, in that order. A case's check.sh
# sources this file with the h15tool arguments; @WORK@ in h15tool.expected stands for the
# work directory.
case_dir=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
"$BIN/h15tool" "$@" >h15tool.out 2>h15tool.err
rc=$?
want_rc=0
[ -f "$case_dir/h15tool.status" ] && want_rc=$(cat "$case_dir/h15tool.status")
ok=0
if [ "$rc" != "$want_rc" ]; then echo "h15tool exit status $rc, expected $want_rc"; ok=1; fi
if ! diff -u <(sed -e "s#@WORK@#$WORK#g" "$case_dir/h15tool.expected") h15tool.out; then
  echo "h15tool output differs"; ok=1
fi
if [ -s h15tool.err ]; then echo "--- h15tool stderr"; cat h15tool.err; ok=1; fi
if [ -f "$case_dir/nc.expected" ]; then
  if ! diff -u "$case_dir/nc.expected" out.nc; then echo "NC output differs"; ok=1; fi
fi
if [ -f "$case_dir/listing.lines" ]; then
  # Each wanted line must come after the one before it.
  rest=$(cat out.lst)
  while IFS= read -r want; do
    n=$(printf '%s\n' "$rest" | grep -nFx -m1 -- "$want" | cut -d: -f1)
    if [ -z "$n" ]; then echo "listing line not found (in order): $want"; ok=1; break; fi
    rest=$(printf '%s\n' "$rest" | tail -n +"$((n + 1))")
  done <"$case_dir/listing.lines"
fi
# Further checks of a case: its extra.sh, run in the work directory.
if [ -f "$case_dir/extra.sh" ]; then bash "$case_dir/extra.sh" || ok=1; fi
exit $ok
