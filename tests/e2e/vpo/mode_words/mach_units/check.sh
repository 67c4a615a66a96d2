# The NC output whole; the lines of listing.lines in the listing, in order.
same_text "$CASE/nc.expected" part.ptp
lines_in_order "$CASE/listing.lines" part.lpt
