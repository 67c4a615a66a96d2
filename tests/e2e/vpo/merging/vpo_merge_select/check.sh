# The NC output whole, and the listing from the column heading to the end of the program:
# the OP NUMBER lines with their blank lines, the blocks of each operation and the one message
# (MAIN handled: message 3, under the OP record's own record number).
same_text "$CASE/expected.nc" p.ptp || exit 1
program_blocks p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
[ "$(grep -c 'RECORD NUMBER' p.lpt)" = 1 ]
