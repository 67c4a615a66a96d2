# The NC file whole.
same_text "$CASE/expected.nc" out.nc.ptp
