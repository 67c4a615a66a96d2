# The NC output after its leader line, whole; the end report's machine time, without
# messages.
same_after_leader "$CASE/expected.nc" part.nc
no_messages part.lst
grep -q '^  MACHINE TIME =     \.36 MINUTES .* ERRORS 0$' part.lst
