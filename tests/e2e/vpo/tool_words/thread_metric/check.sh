# The NC file whole; then the listing's messages, blocks and end report lines, in order. The
# thread state after each record, which the NC text does not show, is checked by the driver
# case thread_mm_input over the same fixtures (cltool state).
same_text "$CASE/expected.nc" out.nc.ptp
lines_in_order "$CASE/expected.lst.lines" out.lst.lpt
