# The NC output after its leader line, whole; the two messages in the listing; the end
# report's machine time.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
grep -q '^  MACHINE TIME =    1\.68 MINUTES .* ERRORS 2$' part.lst
