# The NC output whole, and the listing whole (checked by hand): the range-change dwells, the
# speed blocks, the minimum of range 2 and the end report's machine time.
same_text "$CASE/expected.nc" p.ptp || exit 1
blocks_to_report p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
