# The NC file whole; the message in the listing.
same_text "$CASE/expected.nc" out.nc.ptp
lines_in_order "$CASE/expected.lst.lines" out.lst.lpt
