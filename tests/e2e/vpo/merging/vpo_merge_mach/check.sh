# The NC output whole, and the listing from the column heading to the end of the program:
# the OP NUMBER lines with their blank lines and the blocks of each operation.
same_text "$CASE/expected.nc" p.ptp || exit 1
program_blocks p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
no_messages p.lpt
