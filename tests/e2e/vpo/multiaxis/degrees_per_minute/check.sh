# The NC output after its leader line, whole; the two feed messages and the blocks with
# their feeds and times in the listing, in order.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
