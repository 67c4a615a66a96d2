# The NC output whole (no PARTNO, so no leader line).
cmp out.nc want.nc || { diff want.nc out.nc; exit 1; }
