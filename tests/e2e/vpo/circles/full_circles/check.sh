# The NC file whole; every arc ends on the radius it starts on (from the words as written,
# resolution .0001); no message in the listing.
same_text "$CASE/expected.nc" out.nc.ptp
arc_radii out.nc.ptp 0.0001 offset 0 0 0
no_messages out.lst.lpt
