# The NC output after its leader line, whole; the messages of the solution change, in their
# order, and no other.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
[ "$(grep -c 'RECORD NUMBER' part.lst)" = 2 ]
