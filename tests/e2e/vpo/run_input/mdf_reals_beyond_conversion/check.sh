# The NC file whole; the listing holds no message.
same_text "$CASE/expected.nc" out.nc.ptp
no_messages out.lst.lpt
