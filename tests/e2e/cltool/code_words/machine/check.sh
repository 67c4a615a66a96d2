# The NC output whole.
same_text "$CASE/nc.expected" out.nc
