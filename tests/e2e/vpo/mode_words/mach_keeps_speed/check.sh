# The NC output after its leader line, whole; the move after the switch in the listing.
same_after_leader "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.lines" part.lpt
