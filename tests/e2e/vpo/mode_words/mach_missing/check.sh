# The NC output whole.
same_text "$CASE/expected.nc" part.ptp
# The run ended at the MACH: no end report in the listing.
if grep -q "MACHINE TIME" part.lpt; then echo "end report written after the failed MACH"; exit 1; fi
