# The NC output whole; the listing lines of expected.lst.lines in order (the blocks with
# their value lines, the messages and the end report).
same_text "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.lines" part.lpt
