same_text "$CASE/expected.nc" part.nc
