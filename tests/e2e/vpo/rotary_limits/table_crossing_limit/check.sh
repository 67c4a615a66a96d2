# The NC output after its leader line, whole; the two messages of the move cut at the limit,
# in their order, and no other.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
[ "$(grep -c 'RECORD NUMBER' part.lst)" = 2 ]
