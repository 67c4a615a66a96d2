# The NC output after its leader line, whole; the one message; the end report's machine
# time and message count.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
grep -q '^  MACHINE TIME =     \.50 MINUTES .* ERRORS 1$' part.lst
