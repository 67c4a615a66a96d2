# The NC output whole; the lines of expected.lst.lines in the listing, in order.
same_text "$CASE/expected.nc" out.nc.ptp
lines_in_order "$CASE/expected.lst.lines" out.lst.lpt
