# The NC output after its leader line, whole; the blocks in the listing with the record
# numbers of the points they reach; no message.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
no_messages part.lst
