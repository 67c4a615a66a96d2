# The NC file whole; then the listing's messages, end report and tool list lines, in order.
case_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ok=0
diff -u "$case_dir/nc.expected" out.nc.ptp || { echo "NC output differs"; ok=1; }
rest=$(cat out.lst.lpt)
while IFS= read -r want; do
  n=$(printf '%s\n' "$rest" | grep -nFx -m1 -- "$want" | cut -d: -f1)
  if [ -z "$n" ]; then echo "listing line not found (in order): $want"; ok=1; break; fi
  rest=$(printf '%s\n' "$rest" | tail -n +"$((n + 1))")
done <"$case_dir/listing.lines"
exit $ok
