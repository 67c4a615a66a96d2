# The NC output after its leader line, whole; the second program's move in the listing; no
# message.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
no_messages part.lst
