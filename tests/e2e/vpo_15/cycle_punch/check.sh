# The NC file whole; then the listing's messages, blocks and end report lines, in order;
# then the cycle state after each record, which the NC text does not show, from h15tool run
# over the same fixtures (its state lines and the motion processor's stand-in calls).
case_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ok=0
diff -u "$case_dir/nc.expected" out.nc.ptp || { echo "NC output differs"; ok=1; }
rest=$(cat out.lst.lpt)
while IFS= read -r want; do
  n=$(printf '%s\n' "$rest" | grep -nFx -m1 -- "$want" | cut -d: -f1)
  if [ -z "$n" ]; then echo "listing line not found (in order): $want"; ok=1; break; fi
  rest=$(printf '%s\n' "$rest" | tail -n +"$((n + 1))")
done <"$case_dir/listing.lines"
"$BIN/h15tool" m.mdfa cl.clf step show=cycle >h15tool.out 2>&1
diff -u "$case_dir/h15tool.expected" h15tool.out || { echo "h15tool state differs"; ok=1; }
exit $ok
