# The NC output whole; the lines of listing.lines in the listing, in order.
same_text "$CASE/nc.expected" out.nc
lines_in_order "$CASE/listing.lines" out.lst
# The listing's tool list stops at 200 entries.
n=$(grep -c "^TOOL NUMBER" out.lst)
[ "$n" = 200 ] || { echo "tool list has $n lines, expected 200"; exit 1; }
