# The NC output after its leader line, whole; the circle blocks in the listing with the CL
# point of each block's end; the end report's machine time, without messages.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
no_messages part.lst
grep -q '^  MACHINE TIME =     \.99 MINUTES .* ERRORS 0$' part.lst
