# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: no adjust word before an adjust value is in force, then D05 with the first motion
# after each TURRET.
same_text "$CASE/expected.nc" p.ptp || exit 1
program_blocks p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
no_messages p.lpt
