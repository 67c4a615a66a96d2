# The NC output whole (no PARTNO, no leader line); no message; the end report's machine time.
same_text "$CASE/expected.nc" cl.nc
no_messages cl.lst
grep -q '^  MACHINE TIME =     \.30 MINUTES .* ERRORS 0$' cl.lst
