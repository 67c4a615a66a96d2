# The NC output whole; the lines of expected.lst.lines in the listing, in order.
same_text "$CASE/expected.nc" out.nc
lines_in_order "$CASE/expected.lst.lines" out.lst
# The listing's tool list stops at 200 entries.
n=$(grep -c "^TOOL NUMBER" out.lst)
[ "$n" = 200 ] || { echo "tool list has $n lines, expected 200"; exit 1; }
