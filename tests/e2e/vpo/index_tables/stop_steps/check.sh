# The NC output whole; the messages of the table without stops, of the table with more stops
# than the machine data holds and of the targets that are not numbers, in their order, and
# no other.
same_text "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.lines" part.lpt
[ "$(grep -c 'RECORD NUMBER' part.lpt)" = 4 ]
