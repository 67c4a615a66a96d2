# The NC output whole; the two messages of the rotation cut at the limit, in their order,
# and no other.
same_text "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.lines" part.lpt
[ "$(grep -c 'RECORD NUMBER' part.lpt)" = 2 ]
