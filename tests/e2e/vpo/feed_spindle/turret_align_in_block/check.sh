# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: each TURRET block carries the alignment codes, the first motion after it none of
# them again.
same_text "$CASE/expected.nc" p.ptp || exit 1
program_blocks p.lpt > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
no_messages p.lpt
