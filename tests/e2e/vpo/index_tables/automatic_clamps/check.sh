# The NC output after its leader line, whole; no message in the listing.
same_after_leader "$CASE/expected.nc" part.nc
no_messages part.lst
