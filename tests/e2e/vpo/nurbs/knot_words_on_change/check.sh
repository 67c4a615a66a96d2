# The NC output whole; the listing lines of expected.lst.lines in order.
same_text "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.lines" part.lpt
