# The NC file whole; then the listing's messages and blocks, in order.
same_text "$CASE/expected.nc" in.nc
lines_in_order "$CASE/expected.lst.lines" in.lst
