# The NC output whole, and the listing from the first block to the end of the tool list
# without blank lines: the tool-change blocks with their times, the adjust code and register,
# the restated blocks after each change, the machine time and the tool list.
same_text "$CASE/expected.nc" p.ptp || exit 1
blocks_to_end p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
