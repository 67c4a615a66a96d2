# The NC output whole.
same_text "$CASE/expected.nc" out.nc
