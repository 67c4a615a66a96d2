# The NC output whole, and the listing from the column heading to the end of the program:
# the blocks of each operation with the secondary head's messages among them.
same_text "$CASE/expected.nc" p.ptp || exit 1
program_blocks p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
