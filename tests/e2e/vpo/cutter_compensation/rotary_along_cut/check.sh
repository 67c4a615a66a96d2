# The NC output whole; the lines of expected.lst.lines in the listing, in order.
same_text "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.lines" part.lpt
