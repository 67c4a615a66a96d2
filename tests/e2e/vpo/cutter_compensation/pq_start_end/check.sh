# The NC output whole; no message in the listing.
same_text "$CASE/expected.nc" part.ptp
no_messages part.lpt
