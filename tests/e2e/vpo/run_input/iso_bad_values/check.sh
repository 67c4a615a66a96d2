# The NC file whole; then the listing's messages, end report and tool list lines, in order.
same_text "$CASE/nc.expected" iso.nc
lines_in_order "$CASE/listing.lines" iso.lst
