# The NC file whole; then the listing's messages, end report and tool list lines, in order.
same_text "$CASE/nc.expected" out.nc.ptp
lines_in_order "$CASE/listing.lines" out.lst.lpt
