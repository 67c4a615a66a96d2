# The NC output whole; in the listing the messages of expected.lst.messages.lines, in order.
same_text "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.messages.lines" part.lpt
