# The NC output after its leader line, whole; no message; the end report's machine time and message
# count.
same_after_leader "$CASE/expected.nc" part.nc
no_messages part.lst
grep -q '^  MACHINE TIME =     \.16 MINUTES .* ERRORS 0$' part.lst
