# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: the turret blocks without a direction code, the first motion after each TURRET
# with it.
same_text "$CASE/expected.nc" p.ptp || exit 1
program_blocks p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
no_messages p.lpt
