# The NC output whole (no PARTNO, so no leader line).
same_text want.nc out.nc || exit 1
