# The NC output whole; the lines of expected.lst.lines in the listing, in order.
same_text "$CASE/expected.nc" part.ptp
lines_in_order "$CASE/expected.lst.lines" part.lpt
# The block after MODE/TURN: the lathe's X word (register 2) at the start column of register
# 1 (13) and its Z word (register 1) at that of register 2 (23); its value columns are the
# motion processor's lathe conversion and are not checked here.
grep -q '^ N0060      X5\.       Z4\.  ' part.lpt || { echo "lathe block columns differ"; exit 1; }
