# The NC output whole (no PARTNO, so no leader line).
same_text "$CASE/expected.nc" out.nc || exit 1
