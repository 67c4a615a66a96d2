# The NC output whole; in the listing the lines of expected.lst.lines and the messages of
# expected.lst.messages.lines, each in order (the two files apart from each other).
same_text "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.lines" part.lpt
lines_in_order "$CASE/expected.lst.messages.lines" part.lpt
