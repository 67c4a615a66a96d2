# The NC output whole, and the listing from the first block to the end report without blank
# lines: the rapid feed words of the two rapid sets and the times.
same_text "$CASE/expected.nc" p.ptp || exit 1
blocks_to_report p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
