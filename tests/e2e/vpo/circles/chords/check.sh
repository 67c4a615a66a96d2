# The NC file whole, and no message in the listing.
same_text "$CASE/expected.nc" out.nc.ptp
no_messages out.lst.lpt
